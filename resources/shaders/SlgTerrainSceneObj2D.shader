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
      "zWrite": false,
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
        "void main() { vec4 c = texture(_BaseMap, v_uv); if (c.a < 0.02) discard; o_color = MixFog(c, v_distance); }"
      ]
    }
  ]
}
