{
  "name": "UI/MaskStencil",
  "queue": "Transparent",
  "properties": { "_MainTex": "white" },
  "passes": [
    {
      "name": "Default",
      "zWrite": false,
      "zTest": "Off",
      "cull": "Off",
      "colorMask": "",
      "vertex": [
        "out vec2 v_uv;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() {",
        "  if (texture(_MainTex, v_uv).a <= 0.0) discard;",
        "  o_color = vec4(0.0);",
        "}"
      ]
    }
  ]
}
