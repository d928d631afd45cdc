{
  "name": "SlgTerrain/UploadGridMarkToGPU",
  "properties": { "_TexSize": 1 },
  "passes": [
    {
      "name": "Upload",
      "zTest": "Off",
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "void main() { gl_Position = vec4(in_Position.xy, 0.0, 1.0); }"
      ],
      "fragment": [
        "// A mark's low 16 bits are its rank, its high 16 bits the index of its colour; mark 0 is clear.",
        "uniform sampler2D _MainTex;",
        "uniform vec4 _MarkColorArr[64];",
        "uniform float _TexSize;",
        "out vec4 o_color;",
        "void main() {",
        "  ivec2 texel = clamp(ivec2(gl_FragCoord.xy), ivec2(0), ivec2(int(_TexSize) - 1));",
        "  ivec4 b = ivec4(texelFetch(_MainTex, texel, 0) * 255.0 + 0.5);",
        "  int rank = b.x + b.y * 256;",
        "  int index = b.z + b.w * 256;",
        "  o_color = (rank == 0 && index == 0) || index >= 64 ? vec4(0.0) : _MarkColorArr[index];",
        "}"
      ]
    }
  ]
}
