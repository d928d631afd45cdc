{
  "name": "Sprites/Default",
  "queue": "Transparent",
  "keywords": ["UI_CLIP_RECT"],
  "properties": { "_Color": [1, 1, 1, 1], "_MainTex": "white", "_ClipRect": [-1e30, -1e30, 1e30, 1e30] },
  "passes": [
    {
      "name": "Sprite",
      "tags": { "LightMode": "SRPDefaultUnlit" },
      "blend": ["SrcAlpha", "OneMinusSrcAlpha"],
      "zWrite": false,
      "cull": "Off",
      "vertex": [
        "out vec2 v_uv;",
        "out vec4 v_color;",
        "out float v_distance;",
        "out vec2 v_world;",
        "void main() {",
        "  v_uv = in_UV0;",
        "  v_color = in_Color;",
        "  vec4 world = _ObjectToWorld * vec4(in_Position, 1.0);",
        "  v_distance = (_MatrixV * world).z;",
        "  v_world = world.xy;",
        "  gl_Position = _MatrixVP * world;",
        "}"
      ],
      "fragment": [
        "uniform sampler2D _MainTex;",
        "uniform vec4 _Color;",
        "in vec2 v_uv;",
        "in vec4 v_color;",
        "in float v_distance;",
        "in vec2 v_world;",
        "out vec4 o_color;",
        "#ifdef UI_CLIP_RECT",
        "// Drawn inside the UI: what lies outside the clipping rectangle (world x and y) is cut.",
        "uniform vec4 _ClipRect;",
        "#endif",
        "void main() {",
        "#ifdef UI_CLIP_RECT",
        "  if (v_world.x < _ClipRect.x || v_world.y < _ClipRect.y ||",
        "      v_world.x >= _ClipRect.z || v_world.y >= _ClipRect.w) discard;",
        "#endif",
        "  o_color = MixFog(texture(_MainTex, v_uv) * _Color * v_color, v_distance);",
        "}"
      ]
    }
  ]
}
