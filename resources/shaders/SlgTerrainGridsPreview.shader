{
  "name": "SlgTerrain/GridsPreview",
  "queue": "Transparent",
  "properties": {
    "_MainTex": "white",
    "_GridColor": [
      1,
      1,
      1,
      1
    ]
  },
  "passes": [
    {
      "name": "Preview",
      "tags": {
        "LightMode": "SRPDefaultUnlit"
      },
      "blend": [
        "SrcAlpha",
        "OneMinusSrcAlpha"
      ],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() { v_uv = in_UV0; gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _GridColor;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() { o_color = texture(_MainTex, v_uv) * _GridColor; }"
      ]
    }
  ]
}
