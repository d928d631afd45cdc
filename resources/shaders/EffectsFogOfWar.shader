{
  "name": "Effects/FogOfWar",
  "queue": "Transparent",
  "properties": { "_Color": [0.05, 0.06, 0.1, 1], "_StartExploreTime": 0, "_AlphaExploreTime": 1, "_AlphaCalTime": 100000 },
  "passes": [
    {
      "name": "Fog",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha", "One", "OneMinusSrcAlpha"],
      "zWrite": false,
      "zTest": "Always",
      "cull": "Off",
      "vertex": [
        "out vec3 v_fog;",
        "void main() {",
        "  v_fog = in_Color.rgb;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "uniform float _StartExploreTime;",
        "uniform float _AlphaExploreTime;",
        "uniform float _AlphaCalTime;",
        "in vec3 v_fog;",
        "out vec4 o_color;",
        "void main() {",
        "  // r: distance before the fade, g: changed, b: distance after it.",
        "  float t = clamp((_AlphaCalTime - _StartExploreTime) / max(_AlphaExploreTime, 0.0001), 0.0, 1.0);",
        "  float d = v_fog.g > 0.5 ? mix(v_fog.r, v_fog.b, t) : v_fog.b;",
        "  o_color = vec4(_Color.rgb, _Color.a * smoothstep(0.0, 1.0, d));",
        "}"
      ]
    }
  ]
}
