{
  "name": "SlgTerrain/SceneObj2D",
  "queue": "Transparent",
  "properties": {
    "_BaseMap": "white"
  },
  "passes": [
    {
      "name": "SceneObj",
      "tags": {
        "LightMode": "SRPDefaultUnlit"
      },
      "blend": [
        "SrcAlpha",
        "OneMinusSrcAlpha"
      ],
      "zWrite": true,
      "cull": "Off",
      "vertex": [
        "layout(std140) uniform PivotBlock { vec4 _Pivot[1023]; };",
        "out vec2 v_uv;",
        "out float v_distance;",
        "void main() {",
        "  vec4 rect = _Pivot[gl_InstanceID];",
        "  v_uv = rect.xy + in_UV0 * rect.zw;",
        "  vec4 world = _ObjectToWorld * vec4(in_Position, 1.0);",
        "  v_distance = (_MatrixV * world).z;",
        "  gl_Position = _MatrixVP * world;",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _BaseMap;",
        "in vec2 v_uv;",
        "in float v_distance;",
        "out vec4 o_color;",
        "// The pictures cut out at half cover and write depth, so that whatever order the objects come in,",
        "// the nearer one hides the farther.",
        "void main() { vec4 c = texture(_BaseMap, v_uv); if (c.a < 0.5) discard; o_color = MixFog(vec4(c.rgb, 1.0), v_distance); }"
      ]
    }
  ]
}
