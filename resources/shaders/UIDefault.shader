{
  "name": "UI/Default",
  "queue": "Transparent",
  "properties": {
    "_MainTex": "white",
    "_MaskTex": "white",
    "_ClipRect": [-1000000, -1000000, 1000000, 1000000],
    "_MaskRect": [-1000000, -1000000, 1000000, 1000000],
    "_MaskUV": [0, 0, 1, 1]
  },
  "passes": [
    {
      "name": "Default",
      "blend": ["SrcAlpha", "OneMinusSrcAlpha"],
      "zWrite": false,
      "zTest": "Off",
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "out vec4 v_color;",
        "out vec2 v_position;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  v_color = in_Color;",
        "  v_position = in_Position.xy;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform sampler2D _MaskTex;",
        "uniform vec4 _ClipRect;",
        "uniform vec4 _MaskRect;",
        "uniform vec4 _MaskUV;",
        "in vec2 v_uv;",
        "in vec4 v_color;",
        "in vec2 v_position;",
        "out vec4 o_color;",
        "void main() {",
        "  if (v_position.x < _ClipRect.x || v_position.y < _ClipRect.y ||",
        "      v_position.x >= _ClipRect.z || v_position.y >= _ClipRect.w) discard;",
        "  vec2 inMask = (v_position - _MaskRect.xy) / max(_MaskRect.zw - _MaskRect.xy, vec2(1e-6));",
        "  vec4 color = texture(_MainTex, v_uv) * v_color;",
        "  color.a *= texture(_MaskTex, _MaskUV.xy + inMask * _MaskUV.zw).a;",
        "  o_color = color;",
        "}"
      ]
    }
  ]
}
