{
  "name": "Unlit/Color",
  "properties": { "_Color": [1, 1, 1, 1] },
  "passes": [
    {
      "name": "Unlit",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "vertex": [
        "out vec4 v_color;",
        "void main() {",
        "  v_color = in_Color;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "in vec4 v_color;",
        "out vec4 o_color;",
        "void main() { o_color = _Color * v_color; }"
      ]
    }
  ]
}
