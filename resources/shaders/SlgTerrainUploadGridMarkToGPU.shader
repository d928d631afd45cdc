{
  "name": "SlgTerrain/UploadGridMarkToGPU",
  "properties": {
    "_MainTex": "black",
    "_TexSize": 1
  },
  "passes": [
    {
      "name": "Upload",
      "zTest": "Always",
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() { v_uv = in_UV0; gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "// A mark is four bytes, lowest first: bytes 0 and 1 its rank (0: no mark), byte 2 its colour index.",
        "uniform sampler2D _MainTex;",
        "uniform vec4 _MarkColorArr[64];",
        "uniform float _TexSize;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() {",
        "  vec2 texel = (floor(v_uv * _TexSize) + 0.5) / max(_TexSize, 1.0);",
        "  vec4 mark = floor(texture(_MainTex, texel) * 255.0 + 0.5);",
        "  if (mark.r + mark.g < 0.5) { o_color = vec4(0.0); return; }",
        "  int index = clamp(int(mark.b), 0, 63);",
        "  vec4 color = _MarkColorArr[index];",
        "  o_color = vec4(color.rgb, 1.0);",
        "}"
      ]
    }
  ]
}
