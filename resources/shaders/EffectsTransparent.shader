{
  "name": "Effects/Transparent",
  "queue": "Transparent",
  "properties": { "_Color": [1, 1, 1, 1], "_MainTex": "white", "_Transparency": 1 },
  "passes": [
    {
      "name": "Effect",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha", "One", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "out vec4 v_color;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  v_color = in_Color;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _Color;",
        "uniform float _Transparency;",
        "in vec2 v_uv;",
        "in vec4 v_color;",
        "out vec4 o_color;",
        "// _Transparency is the effect's opacity: 1 as authored, 0 gone.",
        "void main() {",
        "  vec4 c = texture(_MainTex, v_uv) * _Color * v_color;",
        "  o_color = vec4(c.rgb, c.a * clamp(_Transparency, 0.0, 1.0));",
        "}"
      ]
    }
  ]
}
