{
  "name": "kx5/slg/BorderStroke",
  "queue": "Transparent",
  "properties": { "_FillColor": [1, 1, 1, 0.5], "_StrokeColor": [1, 1, 1, 1], "_StrokeSize": 0.05, "_StrokePow": 1 },
  "passes": [
    {
      "name": "BorderStroke",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() { v_uv = in_UV0; gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "// The uv run 0..1 between opposite corners, so the distance to the outline is the least of the four.",
        "uniform vec4 _FillColor;",
        "uniform vec4 _StrokeColor;",
        "uniform float _StrokeSize;",
        "uniform float _StrokePow;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() {",
        "  float d = min(min(v_uv.x, 1.0 - v_uv.x), min(v_uv.y, 1.0 - v_uv.y));",
        "  float s = pow(clamp(1.0 - d / max(_StrokeSize, 1e-4), 0.0, 1.0), max(_StrokePow, 1e-4));",
        "  o_color = mix(_FillColor, _StrokeColor, s);",
        "}"
      ]
    }
  ]
}
