{
  "name": "Unlit/Color",
  "properties": { "_Color": [1, 1, 1, 1] },
  "passes": [
    {
      "name": "Unlit",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "vertex": [
        "out vec4 v_color;",
        "out float v_distance;",
        "void main() {",
        "  v_color = in_Color;",
        "  vec4 world = _ObjectToWorld * vec4(in_Position, 1.0);",
        "  v_distance = (_MatrixV * world).z;",
        "  gl_Position = _MatrixVP * world;",
        "}"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "in vec4 v_color;",
        "in float v_distance;",
        "out vec4 o_color;",
        "void main() { o_color = MixFog(_Color * v_color, v_distance); }"
      ]
    }
  ]
}
