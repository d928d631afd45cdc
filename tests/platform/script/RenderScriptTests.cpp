// What scripts see of drawing: they build cameras, sprites and blend shapes, sort by layer names, set
// the fog, and the pixels show it.
#include "ScriptTestSupport.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/SortingLayer.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine::Testing {
namespace {

// Registered during static initialization, as the call is needed and the pointer is not;
// GoogleTest owns the object.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

// Pixel uses this width as its row stride, so it must be the width the device was opened with.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class RenderScriptTest : public ScriptFixture {
protected:
    // The assertion comes last and is fatal: when the device cannot be opened, GoogleTest skips
    // the test body but still runs TearDown.
    void SetUp() override {
        FrameLoop::Reset();
        ScriptFixture::SetUp();
        ASSERT_TRUE(GraphicsDevice::Open(kWidth, kHeight, true));
    }
    // The fixture goes first, while the device is still open. Fog, sorting layers and shaders are
    // static and would carry over into the next test, so they are reset here, and the device is
    // closed only after the shaders are unloaded.
    void TearDown() override {
        ScriptFixture::TearDown();
        FrameLoop::Reset();
        RenderSettings::Fog(false);
        SortingLayer::Define({});
        Shader::UnloadAll();
        GraphicsDevice::Close();
    }
    /// "r,g,b" of the screen pixel, each 0 to 255.
    static std::string Pixel(int aX, int aY) {
        const auto pixels = GraphicsDevice::ReadScreenPixels();
        // Four bytes per pixel, row after row: for the centre (32, 24) this is (24 * 64 + 32) * 4
        // = 6272. The fourth byte, alpha, is left out of the text.
        const size_t at = (static_cast<size_t>(aY) * kWidth + aX) * 4;
        return std::to_string(pixels[at]) + "," + std::to_string(pixels[at + 1]) + "," + std::to_string(pixels[at + 2]);
    }
};

// Both sprites are one texel at 0.1 pixels per unit, thus 10 units wide, and overlap at the centre
// of the screen, the pixel each step reads. The script keeps them in its exports, so the later
// calls to layers and fog work on the same scene.
TEST_F(RenderScriptTest, AScriptSortsSpritesByLayerNameAndFogsTheScene) {
    loader->files["Game/Game.js"] = R"JS(
const { Engine } = require('host');
function solid(r, g, b) {
  const texture = new Engine.Texture2D(1, 1);
  texture.SetPixel(0, 0, { r, g, b, a: 1 });
  texture.Apply();
  return Engine.Sprite.Create(texture, { x: 0, y: 0, width: 1, height: 1 }, { x: 0.5, y: 0.5 }, 0.1);
}
exports.start = function () {
  Engine.SortingLayer.Define(['Ground', 'Units']);
  const eye = new Engine.SceneObject('camera');
  eye.GetTransform().Position = { x: 0, y: 0, z: -10 };
  const camera = eye.AddComponent(Engine.Camera);
  camera.Orthographic = true;
  camera.BackgroundColor = { r: 0, g: 0, b: 0, a: 1 };
  const near = new Engine.SceneObject('near').AddComponent(Engine.SpriteRenderer);
  near.Sprite = solid(1, 0, 0);
  near.GetTransform().Position = { x: 0, y: 0, z: -1 };
  const far = new Engine.SceneObject('far').AddComponent(Engine.SpriteRenderer);
  far.Sprite = solid(0, 0, 1);
  exports.near = near;
  exports.far = far;
  let refused = 'made';
  try { new Engine.Texture2D(16385, 2); } catch (e) { refused = String(e).includes('16385x2'); }
  return [near.SortingLayerName, Engine.SortingLayer.Names.join('/'), near.Size.x, refused].join();
};
exports.layers = function (nearLayer, farLayer) {
  exports.near.SortingLayerName = nearLayer;
  exports.far.SortingLayerName = farLayer;
};
exports.fog = function () {
  Engine.RenderSettings.Fog = true;
  Engine.RenderSettings.FogMode = Engine.FogMode.Linear;
  Engine.RenderSettings.FogColor = { r: 1, g: 1, b: 1, a: 1 };
  Engine.RenderSettings.FogStartDistance = 0;
  Engine.RenderSettings.FogEndDistance = 20;
};
)JS";
    // The last field: a texture too large for any GPU is refused with its size.
    EXPECT_EQ(Eval("require('Game/Game').start()"), "Default,Default/Ground/Units,10,true");
    // Changes made by script show in the pixels only after a frame has run. The red sprite is 9
    // units from the camera and the blue one 10, so red wins while both share a layer.
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), "255,0,0") << "the nearer sprite, both on Default";
    // Units was defined after Ground and is drawn over it, so the layer now outweighs the
    // distance.
    Eval("require('Game/Game').layers('Ground', 'Units')");
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), "0,0,255") << "the far sprite on the layer in front";
    // The blue sprite stands 10 units in front of the camera: half fogged.
    Eval("require('Game/Game').fog()");
    FrameLoop::RunFrame(0.02);
    // Linear fog from 0 to 20 leaves (20 - 10) / 20 = 0.5 of the sprite's colour at distance 10.
    // Half blue and half white gives 127.5 for red and green, rounded to 128, and blue stays at
    // 255.
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), "128,128,255");
}

}  // namespace
}  // namespace Engine::Testing
