{
  "name": "SlgTerrain/CopyByBlit",
  "keywords": [
    "_SRC_TEX_ARRAY"
  ],
  "properties": {
    "_MainTex": "white",
    "_SrcRegion": [
      0,
      0,
      1,
      1
    ]
  },
  "passes": [
    {
      "name": "Copy",
      "zTest": "Always",
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "void main() { v_uv = in_UV0; gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _SrcRegion;",
        "in vec2 v_uv;",
        "out vec4 o_color;",
        "void main() { o_color = texture(_MainTex, _SrcRegion.xy + v_uv * _SrcRegion.zw); }"
      ]
    }
  ]
}
