{
  "name": "Kx5/MainCityRoad",
  "queue": 2900,
  "properties": { "_MainTex": "white" },
  "passes": [
    {
      "name": "Road",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "// _UVRange is the sprite's region of the atlas: u, v of its corner, then its width and height.",
        "layout(std140) uniform InstanceBlock { vec4 _UVRange[1023]; };",
        "out vec2 v_uv;",
        "flat out vec4 v_range;",
        "void main() {",
        "#ifdef INSTANCING_ON",
        "  vec4 range = _UVRange[gl_InstanceID];",
        "#else",
        "  vec4 range = _UVRange[0];",
        "#endif",
        "  v_uv = range.xy + in_UV0 * range.zw;",
        "  v_range = range;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "// A filtered lookup at the region's edge takes in the texels of the sprite beside it in the atlas,",
        "// a seam where two tiles meet: the lookups keep half a texel inside the region.",
        "uniform sampler2D _MainTex;",
        "in vec2 v_uv;",
        "flat in vec4 v_range;",
        "out vec4 o_color;",
        "void main() {",
        "  vec2 lo = min(v_range.xy, v_range.xy + v_range.zw);",
        "  vec2 hi = max(v_range.xy, v_range.xy + v_range.zw);",
        "  vec2 inset = min(0.5 / vec2(textureSize(_MainTex, 0)), (hi - lo) * 0.5);",
        "  o_color = texture(_MainTex, clamp(v_uv, lo + inset, hi - inset));",
        "}"
      ]
    }
  ]
}
