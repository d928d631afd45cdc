{
  "name": "Hidden/Blit",
  "properties": { "_MainTex": "white" },
  "passes": [
    {
      "name": "Copy",
      "zTest": "Off",
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() { v_uv = in_UV0; gl_Position = vec4(in_Position.xy, 0.0, 1.0); }"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() { o_color = texture(_MainTex, v_uv); }"
      ]
    }
  ]
}
