{
  "name": "SlgTerrain/SplatmapBlend",
  "keywords": [
    "_GRID_MARK",
    "_GRID_BOUNDARY"
  ],
  "properties": {
    "_Control": "black",
    "_Control_ST": [
      1,
      1,
      0,
      0
    ],
    "_Splat0": "gray",
    "_Splat1": "gray",
    "_Splat2": "gray",
    "_Splat3": "gray",
    "_Normal0": "bump",
    "_Normal1": "bump",
    "_Normal2": "bump",
    "_Normal3": "bump",
    "_Splat0_ST": [
      1,
      1,
      0,
      0
    ],
    "_Splat1_ST": [
      1,
      1,
      0,
      0
    ],
    "_Splat2_ST": [
      1,
      1,
      0,
      0
    ],
    "_Splat3_ST": [
      1,
      1,
      0,
      0
    ],
    "_Color_Splat0": [
      1,
      1,
      1,
      1
    ],
    "_Color_Splat1": [
      1,
      1,
      1,
      1
    ],
    "_Color_Splat2": [
      1,
      1,
      1,
      1
    ],
    "_Color_Splat3": [
      1,
      1,
      1,
      1
    ],
    "_LightColor": [
      1,
      1,
      1,
      0
    ],
    "_GridUnit": 1,
    "_TerrainSize": 1,
    "_GridMarkTex": "black",
    "_GridMarkTexSize": 1,
    "_EdgeWidthParam": 1
  },
  "passes": [
    {
      "name": "SplatBlend",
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
        "uniform sampler2D _Control;",
        "uniform vec4 _Control_ST;",
        "uniform sampler2D _Splat0; uniform sampler2D _Splat1; uniform sampler2D _Splat2; uniform sampler2D _Splat3;",
        "uniform sampler2D _Normal0; uniform sampler2D _Normal1; uniform sampler2D _Normal2; uniform sampler2D _Normal3;",
        "uniform vec4 _Splat0_ST; uniform vec4 _Splat1_ST; uniform vec4 _Splat2_ST; uniform vec4 _Splat3_ST;",
        "uniform vec4 _Color_Splat0; uniform vec4 _Color_Splat1; uniform vec4 _Color_Splat2; uniform vec4 _Color_Splat3;",
        "uniform float _Smooth0; uniform float _Smooth1; uniform float _Smooth2; uniform float _Smooth3;",
        "uniform vec4 _LightColor;",
        "uniform vec4 _TerrainOrigin;",
        "uniform float _GridUnit;",
        "uniform sampler2D _GridMarkTex;",
        "uniform float _GridMarkTexSize;",
        "uniform float _GridCenterAlpha;",
        "uniform float _EdgeWidthParam;",
        "in vec2 v_cell;",
        "in vec3 v_world;",
        "in float v_distance;",
        "out vec4 o_color;",
        "vec3 unpackNormal(vec4 n) { vec3 v = n.xyz * 2.0 - 1.0; return normalize(vec3(v.x, v.z, v.y)); }",
        "void main() {",
        "  vec4 w = texture(_Control, v_cell * _Control_ST.xy + _Control_ST.zw);",
        "  float sum = w.r + w.g + w.b + w.a;",
        "  w = sum > 0.0001 ? w / sum : vec4(1.0, 0.0, 0.0, 0.0);",
        "  vec2 uv0 = v_cell * _Splat0_ST.xy + _Splat0_ST.zw;",
        "  vec2 uv1 = v_cell * _Splat1_ST.xy + _Splat1_ST.zw;",
        "  vec2 uv2 = v_cell * _Splat2_ST.xy + _Splat2_ST.zw;",
        "  vec2 uv3 = v_cell * _Splat3_ST.xy + _Splat3_ST.zw;",
        "  vec3 albedo = w.r * texture(_Splat0, uv0).rgb * _Color_Splat0.rgb + w.g * texture(_Splat1, uv1).rgb * _Color_Splat1.rgb",
        "              + w.b * texture(_Splat2, uv2).rgb * _Color_Splat2.rgb + w.a * texture(_Splat3, uv3).rgb * _Color_Splat3.rgb;",
        "  vec3 normal = normalize(w.r * unpackNormal(texture(_Normal0, uv0)) + w.g * unpackNormal(texture(_Normal1, uv1))",
        "              + w.b * unpackNormal(texture(_Normal2, uv2)) + w.a * unpackNormal(texture(_Normal3, uv3)) + vec3(0.0, 0.001, 0.0));",
        "  float smoothness = w.r * _Smooth0 + w.g * _Smooth1 + w.b * _Smooth2 + w.a * _Smooth3;",
        "  vec3 lightDir = normalize(vec3(-0.35, 0.85, 0.4));",
        "  float diffuse = max(dot(normal, lightDir), 0.0);",
        "  vec3 halfDir = normalize(lightDir + vec3(0.0, 1.0, 0.0));",
        "  float specular = smoothness * pow(max(dot(normal, halfDir), 0.0), 8.0 + 56.0 * smoothness) * 0.3;",
        "  // A flat layer is lit to exactly its albedo; normals shade it around that.",
        "  vec3 color = albedo * _LightColor.rgb * clamp(diffuse / lightDir.y, 0.0, 1.5) + specular * _LightColor.rgb;",
        "#if defined(_GRID_MARK) || defined(_GRID_BOUNDARY)",
        "  vec2 grid = (v_world.xz - _TerrainOrigin.xz) / _GridUnit;",
        "  vec2 inGrid = fract(grid);",
        "  float edge = min(min(inGrid.x, 1.0 - inGrid.x), min(inGrid.y, 1.0 - inGrid.y));",
        "  float pixel = max(fwidth(grid.x), fwidth(grid.y));",
        "  float onEdge = 1.0 - smoothstep(0.0, pixel * max(_EdgeWidthParam, 0.0) + 0.0001, edge);",
        "#endif",
        "#ifdef _GRID_MARK",
        "  vec4 mark = texture(_GridMarkTex, (floor(grid) + 0.5) / max(_GridMarkTexSize, 1.0));",
        "  color = mix(color, mark.rgb, mark.a * mix(_GridCenterAlpha, 1.0, onEdge));",
        "#endif",
        "#ifdef _GRID_BOUNDARY",
        "  // Lines fade out as grids shrink towards a pixel.",
        "  color = mix(color, vec3(0.0), 0.18 * onEdge * clamp(1.0 - pixel * 4.0, 0.0, 1.0));",
        "#endif",
        "  o_color = vec4(color, 1.0);",
        "}"
      ]
    }
  ]
}
