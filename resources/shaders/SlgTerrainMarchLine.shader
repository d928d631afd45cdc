{
  "name": "SlgTerrain/MarchLine",
  "queue": "Transparent",
  "properties": {
    "_MainTex": "white",
    "_ServerTimeStamp": 0
  },
  "passes": [
    {
      "name": "MarchLine",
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
        "// Per line: _InstanceData1 = colour (rgb) and speed (w); _InstanceData2 = length, initial progress, begin and end time.",
        "layout(std140) uniform LineBlock1 { vec4 _InstanceData1[1023]; };",
        "layout(std140) uniform LineBlock2 { vec4 _InstanceData2[1023]; };",
        "uniform float _ServerTimeStamp;",
        "out vec2 v_uv;",
        "out vec4 v_color;",
        "out vec4 v_line;",
        "out float v_time;",
        "void main() {",
        "  vec4 d1 = _InstanceData1[gl_InstanceID];",
        "  vec4 d2 = _InstanceData2[gl_InstanceID];",
        "  v_uv = in_UV0;",
        "  v_color = vec4(d1.rgb, d1.w);",
        "  v_line = d2;",
        "  v_time = _ServerTimeStamp;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "in vec2 v_uv;",
        "in vec4 v_color;",
        "in vec4 v_line;",
        "in float v_time;",
        "out vec4 o_color;",
        "void main() {",
        "  float along = v_uv.y * max(v_line.x, 0.0001);",
        "  float progress = v_line.w > v_line.z ? clamp((v_time - v_line.z) / (v_line.w - v_line.z), 0.0, 1.0) : 0.0;",
        "  progress = max(progress, v_line.y);",
        "  if (v_uv.y < progress) discard;",
        "  float dash = step(0.5, fract(along * 0.5 - v_time * v_color.a));",
        "  float across = 1.0 - abs(v_uv.x * 2.0 - 1.0);",
        "  o_color = vec4(v_color.rgb, (0.45 + 0.55 * dash) * smoothstep(0.0, 0.35, across));",
        "}"
      ]
    }
  ]
}
