{
  "name": "Effects/ScreenMask",
  "queue": "Overlay",
  "keywords": ["USE_TEXTURE"],
  "properties": { "_Color": [0, 0, 0, 0.5], "_MainTex": "white" },
  "passes": [
    {
      "name": "Mask",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha", "One", "OneMinusSrcAlpha"],
      "zWrite": false,
      "zTest": "Always",
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "// The quad's corners are the screen's: it covers the view whatever the camera.",
        "void main() { v_uv = in_UV0; gl_Position = vec4(in_Position.xy, 0.0, 1.0); }"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "uniform sampler2D _MainTex;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() {",
        "#ifdef USE_TEXTURE",
        "  o_color = texture(_MainTex, v_uv) * _Color;",
        "#else",
        "  o_color = _Color;",
        "#endif",
        "}"
      ]
    }
  ]
}
