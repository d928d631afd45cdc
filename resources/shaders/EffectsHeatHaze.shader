{
  "name": "Effects/HeatHaze",
  "queue": "Transparent",
  "properties": { "_Strength": 0.1 },
  "passes": [
    {
      "name": "Haze",
      "tags": { "LightMode": "Grab" },
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "uniform sampler2D _GrabTexture;",
        "uniform float _Strength;",
        "out vec4 o_color;",
        "// The picture behind, pushed sideways by a ripple that moves with time.",
        "void main() {",
        "  vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;",
        "  uv.x += _Strength * sin(uv.y * 40.0 + _Time.y * 6.0);",
        "  o_color = vec4(texture(_GrabTexture, uv).rgb, 1.0);",
        "}"
      ]
    }
  ]
}
