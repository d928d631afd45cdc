{
  "name": "Effects/ScreenGrabView",
  "queue": "Overlay",
  "properties": { "_Color": [1, 1, 1, 1] },
  "passes": [
    {
      "name": "GrabView",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "zWrite": false,
      "zTest": "Always",
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _ScreenGrabTexture;",
        "uniform vec4 _Color;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "// Shows the grabbed picture with its colours inverted.",
        "void main() { o_color = vec4(1.0 - texture(_ScreenGrabTexture, v_uv).rgb, 1.0) * _Color; }"
      ]
    }
  ]
}
