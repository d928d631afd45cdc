{
  "name": "Effects/Fur",
  "properties": { "_Color": [0.55, 0.35, 0.15, 1], "_TipColor": [0.95, 0.85, 0.6, 1], "_FurLength": 1, "_Density": 24 },
  "passes": [
    {
      "name": "Base",
      "tags": { "LightMode": "FurBase" },
      "vertex": [
        "void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "out vec4 o_color;",
        "void main() { o_color = _Color; }"
      ]
    },
    {
      "name": "Shell",
      "tags": { "LightMode": "FurMulti" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha", "One", "OneMinusSrcAlpha"],
      "zWrite": false,
      "vertex": [
        "uniform float _SPACING;",
        "uniform float _FurLength;",
        "out vec2 v_uv;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  // Each shell stands further out along the normal; _SPACING grows with the layer.",
        "  vec3 p = in_Position + in_Normal * _SPACING * _FurLength;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(p, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform vec4 _Color;",
        "uniform vec4 _TipColor;",
        "uniform float _UV;",
        "uniform float _FORCE;",
        "uniform float _Density;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }",
        "void main() {",
        "  // Strands thin out towards the outer layers.",
        "  float strand = hash(floor(v_uv * _Density));",
        "  if (strand < _UV) discard;",
        "  o_color = vec4(mix(_Color.rgb, _TipColor.rgb, _UV), 1.0 - _FORCE * 0.5);",
        "}"
      ]
    }
  ]
}
