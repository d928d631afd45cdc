{
  "name": "SlgTerrain/MarchLine",
  "queue": "Transparent",
  "properties": { "_ServerTimeStamp": 0, "_TrailAlpha": 0.35 },
  "passes": [
    {
      "name": "MarchLine",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "layout(std140) uniform InstanceBlock1 { vec4 _InstanceData1[1023]; };",
        "layout(std140) uniform InstanceBlock2 { vec4 _InstanceData2[1023]; };",
        "out vec2 v_uv;",
        "out vec4 v_colorSpeed;",
        "out vec4 v_timing;",
        "void main() {",
        "#ifdef INSTANCING_ON",
        "  v_colorSpeed = _InstanceData1[gl_InstanceID];",
        "  v_timing = _InstanceData2[gl_InstanceID];",
        "#else",
        "  v_colorSpeed = _InstanceData1[0];",
        "  v_timing = _InstanceData2[0];",
        "#endif",
        "  v_uv = in_UV0;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "// Chevrons one world unit apart flow from start to end; the stretch already marched is dimmed.",
        "uniform float _ServerTimeStamp;",
        "uniform float _TrailAlpha;",
        "in vec2 v_uv;",
        "in vec4 v_colorSpeed;",
        "in vec4 v_timing;",
        "out vec4 o_color;",
        "void main() {",
        "  float len = v_timing.x;",
        "  float duration = max(v_timing.w - v_timing.z, 1e-3);",
        "  float elapsed = clamp((_ServerTimeStamp - v_timing.z) / duration, 0.0, 1.0);",
        "  float progress = v_timing.y + (1.0 - v_timing.y) * elapsed;",
        "  float along = v_uv.y * len;",
        "  float flow = along - _ServerTimeStamp * v_colorSpeed.w * 0.1;",
        "  float chevron = fract(flow + abs(v_uv.x - 0.5) * 0.8);",
        "  float body = chevron < 0.5 ? 1.0 : 0.45;",
        "  float edge = smoothstep(0.5, 0.38, abs(v_uv.x - 0.5));",
        "  float alpha = edge * (v_uv.y < progress ? _TrailAlpha : body);",
        "  o_color = vec4(v_colorSpeed.rgb * (0.6 + 0.4 * body), alpha);",
        "}"
      ]
    }
  ]
}
