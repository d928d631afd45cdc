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
        "void main() {",
        "#ifdef INSTANCING_ON",
        "  vec4 range = _UVRange[gl_InstanceID];",
        "#else",
        "  vec4 range = _UVRange[0];",
        "#endif",
        "  v_uv = range.xy + in_UV0 * range.zw;",
        "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() { o_color = texture(_MainTex, v_uv); }"
      ]
    }
  ]
}
