{
  "name": "SlgTerrain/SplatmapApply",
  "properties": {
    "_MainTex": "black",
    "_MainTex_ST": [
      1,
      1,
      0,
      0
    ],
    "_TerrainSize": 1
  },
  "passes": [
    {
      "name": "SplatApply",
      "tags": {
        "LightMode": "SRPDefaultUnlit"
      },
      "cull": "Off",
      "vertex": [
        "layout(std140) uniform InstanceBlock { vec4 _InstanceData[1023]; };",
        "uniform float _TerrainSize;",
        "uniform vec4 _TerrainOrigin;",
        "out vec2 v_cell;",
        "out vec3 v_world;",
        "out float v_distance;",
        "void main() {",
        "  vec4 cell = _InstanceData[gl_InstanceID];",
        "  vec3 world = vec3(cell.x + in_Position.x * _TerrainSize, _TerrainOrigin.y, cell.y + in_Position.z * _TerrainSize);",
        "  v_cell = in_Position.xz;",
        "  v_world = world;",
        "  v_distance = (_MatrixV * vec4(world, 1.0)).z;",
        "  gl_Position = _MatrixVP * vec4(world, 1.0);",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _MainTex_ST;",
        "in vec2 v_cell;",
        "in vec3 v_world;",
        "in float v_distance;",
        "out vec4 o_color;",
        "// The splat target holds the blended terrain at the camera's pixels, whatever its scale.",
        "void main() { o_color = vec4(texture(_MainTex, gl_FragCoord.xy / _ScreenParams.xy * _MainTex_ST.xy + _MainTex_ST.zw).rgb, 1.0); }"
      ]
    }
  ]
}
