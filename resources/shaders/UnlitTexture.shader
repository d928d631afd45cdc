{
  "name": "Unlit/Texture",
  "properties": { "_Color": [1, 1, 1, 1], "_MainTex": "white", "_MainTex_ST": [1, 1, 0, 0] },
  "passes": [
    {
      "name": "Unlit",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "vertex": [
        "uniform vec4 _MainTex_ST;",
        "out vec2 v_uv;",
        "out vec4 v_color;",
        "out float v_distance;",
        "void main() {",
        "  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;",
        "  v_color = in_Color;",
        "  vec4 world = _ObjectToWorld * vec4(in_Position, 1.0);",
        "  v_distance = (_MatrixV * world).z;",
        "  gl_Position = _MatrixVP * world;",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _Color;",
        "in vec2 v_uv;",
        "in vec4 v_color;",
        "in float v_distance;",
        "out vec4 o_color;",
        "void main() { o_color = MixFog(texture(_MainTex, v_uv) * _Color * v_color, v_distance); }"
      ]
    }
  ]
}
