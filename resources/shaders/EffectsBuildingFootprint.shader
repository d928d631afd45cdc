{
  "name": "Effects/BuildingFootprint",
  "queue": "Transparent",
  "properties": { "_MainTex": "white", "_Alpha": 0.6 },
  "passes": [
    {
      "name": "Footprint",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha", "One", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform float _Alpha;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() { o_color = vec4(texture(_MainTex, v_uv).rgb, _Alpha); }"
      ]
    }
  ]
}
