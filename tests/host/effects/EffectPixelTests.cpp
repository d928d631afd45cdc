// The effects as pixels: fog fading, the screen grab, heat haze, fur shells and a world drawn at a
// resolution of its own under a sharp UI. With QUORVALIN_TEST_PICTURES naming a folder, each case
// also saves its pictures there as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "base/Object.h"
#include "host/effects/fog/PlaneFogDynamicMeshFadeOut.h"
#include "host/effects/pipeline/ChangeUICameraRTPassFeature.h"
#include "host/effects/pipeline/FurRenderFeature.h"
#include "host/effects/pipeline/GrabRenderFeature.h"
#include "host/effects/pipeline/StockPipeline.h"
#include "host/effects/pipeline/WarpEffectObjectMgr.h"
#include "host/effects/pipeline/WarpObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Testing {

namespace {

using Engine::Color;
using Engine::Vector3;

const Color kBackground(0.2f, 0.4f, 0.6f, 1);

class EffectPixelTest : public Engine::RenderTest {
protected:
    void TearDown() override {
        Engine::RenderPipelineAsset::Current(nullptr);
        RenderTest::TearDown();
    }
    /// The screen as it stands, under `aName` in the pictures folder when one is named.
    void Save(const std::string& aName) { Engine::SaveScreenPicture(aName, kWidth, kHeight); }
    Color At(Engine::Camera& aCamera, const Vector3& aWorld) {
        const Vector3 p = aCamera.WorldToScreenPoint(aWorld);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    template <class F>
    std::shared_ptr<F> UseFeature(std::shared_ptr<F> aFeature = std::make_shared<F>()) {
        auto asset = Engine::RenderPipelineAsset::Current();
        if (!asset) {
            asset = std::make_shared<Engine::RenderPipelineAsset>();
            Engine::RenderPipelineAsset::Current(asset);
        }
        asset->AddFeature(aFeature);
        return aFeature;
    }
    static void Frame() { Engine::FrameLoop::RunFrame(0.02); }
    /// A fog plane that stands up at depth aZ to face the camera (its ground z runs along world y),
    /// drawn in black of opacity aAlpha.
    std::pair<std::shared_ptr<Engine::SceneObject>, std::shared_ptr<MatLib::PlaneFogDynamicMeshFadeOut>> StandingFog(
        float aZ, float aAlpha) {
        auto object = std::make_shared<Engine::SceneObject>("fog");
        object->GetTransform().LocalEulerAngles({-90, 0, 0});
        object->GetTransform().Position({0, 0, aZ});
        auto fog = std::make_shared<MatLib::PlaneFogDynamicMeshFadeOut>();
        fog->Mat = std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/FogOfWar"));
        fog->Mat->SetColor("_Color", Color(0, 0, 0, aAlpha));
        object->AddComponentInstance(fog);
        return {object, fog};
    }
    /// The camera that draws the UI: layer 5, after the world, tagged as the game-resolution feature expects.
    Engine::Camera& MakeUICamera() {
        auto& ui = MakeCamera(true, Color::Black());
        ui.CullingMask(1 << 5);
        ui.Depth(1);
        ui.Owner()->Tag("UICamera");
        return ui;
    }
};

TEST_F(EffectPixelTest, FogCoversTheMapAndAnUncoveredCellFadesOut) {
    auto& camera = MakeCamera(true, kBackground);
    Place(Square(20), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 1));
    auto [object, fog] = StandingFog(2, 1);
    auto setting =
        std::make_shared<MatLib::PlaneFogSetting>(Engine::Rect(-8, -6, 16, 12), 2, 2, 12, 8, 1, 1, 1.5f, 0, 1);
    ASSERT_TRUE(fog->Init(setting));
    Frames(1);
    Save("fog-all");
    auto centre = [&](int aX, int aZ) {
        return object->GetTransform().TransformPoint({-6 + aX + 0.5f, 1, -4 + aZ + 0.5f});
    };
    ExpectColor(At(camera, centre(6, 4)), Color::Black(), "all fog");
    ExpectColor(At(camera, {6.5f, 4.8f, 0}), Color::Black(), "the band and the frame outside the grid");

    fog->FogFadeOut({6, 4, 7, 4}, 0, 1);
    Frames(1);
    Save("fog-fade-start");
    ExpectColor(At(camera, centre(6, 4)), Color::Black(), "before the fade");
    Frames(25);  // 0.5 s into the fade
    Save("fog-fade-middle");
    const Color middle = At(camera, centre(6, 4));
    EXPECT_GT(middle.r, 0.2f);
    EXPECT_LT(middle.r, 0.8f);
    EXPECT_LT(middle.g, 0.05f);
    Frames(30);
    Save("fog-fade-end");
    ExpectColor(At(camera, centre(6, 4)), Color::Red(), "after the fade");
    ExpectColor(At(camera, centre(7, 4)), Color::Red(), "the other cell");
    ExpectColor(At(camera, centre(1, 1)), Color::Black(), "far from the clear cells");
    const Color edge = At(camera, centre(5, 4) + Vector3(-0.3f, 0, 0));
    EXPECT_GT(edge.r, 0.02f);  // the soft edge lets some of the map through beside the clear cells
    EXPECT_LT(edge.r, 0.9f);
    object->DestroyImmediate();
}

// The map's pictures stand up towards the camera and write depth; the fog lies over them all the same.
TEST_F(EffectPixelTest, FogCoversWhatStandsBetweenItAndTheCamera) {
    auto& camera = MakeCamera(true, kBackground);
    Place(Square(2), Colored("Unlit/Color", Color::Green()), Vector3(0, 0, -3));
    auto [object, fog] = StandingFog(2, 1);
    auto setting =
        std::make_shared<MatLib::PlaneFogSetting>(Engine::Rect(-8, -6, 16, 12), 2, 2, 12, 8, 1, 1, 1.5f, 0, 1);
    ASSERT_TRUE(fog->Init(setting));
    Frames(1);
    Save("fog-over-a-picture");
    ExpectColor(At(camera, {0, 0, -3}), Color::Black(), "a picture in front of the fog plane");
    object->DestroyImmediate();
}

TEST_F(EffectPixelTest, ABigFogMeshDrawsPastSixteenBitIndices) {
    auto& camera = MakeCamera(true, kBackground);
    camera.OrthographicSize(160);
    Place(Square(1000), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 1));
    auto [object, fog] = StandingFog(0, 1);
    ASSERT_TRUE(fog->Init(std::make_shared<MatLib::PlaneFogSetting>(Engine::Rect(-160, -160, 320, 320), 10, 10, 300,
                                                                    300, 1, 1, 1, 0, 1)));
    // Every other cell of every other row clear: far more than 65,535 vertices.
    std::vector<int32_t> cells;
    for (int z = 0; z < 300; z += 2)
        for (int x = 0; x < 300; x += 2) cells.insert(cells.end(), {x, z});
    cells.insert(cells.end(), {299, 299, 298, 299, 299, 298, 298, 298});
    fog->FogFadeOut(cells, 0, 0);
    Frames(2);
    ASSERT_GT(fog->mMesh->VertexCount(), 65535);
    Save("fog-big");
    // The last cells of the mesh (the top-right corner of the grid) are drawn where they belong.
    const Vector3 lastCell = object->GetTransform().TransformPoint({140 - 0.9f, 1, 140 - 0.9f});
    ExpectColor(At(camera, lastCell), Color::Red(), "a clear 2 x 2 block at the grid's far corner");
    ExpectColor(At(camera, object->GetTransform().TransformPoint({-155, 1, 155})), Color::Black(), "the frame");
    object->DestroyImmediate();
}

TEST_F(EffectPixelTest, TheScreenGrabHoldsWhatTheCameraDrew) {
    auto& camera = MakeCamera(true, kBackground);
    camera.CullingMask(1 << 0);
    Place(Square(7), Colored("Unlit/Color", Color::Red()), Vector3(-3.5f, 0, 0));
    Place(Square(7), Colored("Unlit/Color", Color::Green()), Vector3(3.5f, 0, 0));
    // A second camera draws a user of the grab over the right half: the grab mirrored, inverted.
    auto& viewer = MakeCamera(true, kBackground);
    viewer.Depth(1);
    viewer.ClearFlags(Engine::CameraClearFlags::Nothing);
    viewer.CullingMask(1 << 3);
    auto& view = Place(Square(7), std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/ScreenGrabView")),
                       Vector3(3.5f, 0, 0));
    view.Owner()->Layer(3);
    auto grab = UseFeature<GrabRenderFeature>();
    Frame();
    Save("screen-grab");
    auto texture =
        std::dynamic_pointer_cast<Engine::RenderTexture>(Engine::Shader::GetGlobalTexture("_ScreenGrabTexture"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), kWidth / 2);
    EXPECT_EQ(texture->Height(), kHeight / 2);
    ExpectColor(At(camera, {-3.5f, 0, 0}), Color::Red(), "the left half as drawn");
    ExpectColor(At(camera, {3.5f, 0, 0}), Color(0, 1, 1, 1), "the right half: the grabbed left half, inverted");
    (void)grab;
}

TEST_F(EffectPixelTest, HeatHazeBendsThePictureOnlyWhileAMarkerIsEnabled) {
    auto& camera = MakeCamera(true, kBackground);
    // Vertical stripes, two pixels each, behind a haze quad.
    auto stripes = std::make_shared<Engine::Texture2D>(kWidth, 1);
    for (int x = 0; x < kWidth; ++x) stripes->SetPixel(x, 0, (x / 2) % 2 ? Color::Red() : Color::Green());
    stripes->Filter(Engine::FilterMode::Point);
    stripes->Apply();
    auto striped = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Texture"));
    striped->MainTexture(stripes);
    Place(Square(30), striped, Vector3(0, 0, 1));
    auto haze = std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/HeatHaze"));
    Place(Square(6), haze, Vector3(0, 0, 0));
    UseFeature<WarpObject>();
    auto capture = [] { return Engine::GraphicsDevice::ReadScreenPixels(); };
    auto differing = [](const std::vector<uint8_t>& aA, const std::vector<uint8_t>& aB) {
        int n = 0;
        for (size_t i = 0; i + 3 < aA.size(); i += 4) n += aA[i] != aB[i] || aA[i + 1] != aB[i + 1];
        return n;
    };
    Frame();
    const auto plain = capture();
    Save("haze-off");

    auto markerObject = std::make_shared<Engine::SceneObject>("marker");
    auto secondObject = std::make_shared<Engine::SceneObject>("marker 2");
    auto marker = markerObject->Add<RenderPipeline::WarpEffectObjectMgr>();
    auto second = secondObject->Add<RenderPipeline::WarpEffectObjectMgr>();
    EXPECT_EQ(RenderPipeline::WarpEffectObjectMgr::SceneWarpObjCount, 2);
    second->Enabled(false);
    Frame();
    Save("haze-on");
    const auto hazy = capture();
    EXPECT_GT(differing(plain, hazy), 50);
    // With the grab beside it, the pools and the objects stay flat over a thousand frames.
    UseFeature<GrabRenderFeature>();
    Frame();
    const int temporaries = Engine::RenderTexture::TemporaryCount();
    // Every engine object a frame might leave behind (materials, textures, command buffers) counts.
    const int64_t objects = Engine::Object::LiveCount();
    for (int i = 0; i < 1000; ++i) Frame();
    EXPECT_EQ(Engine::RenderTexture::TemporaryCount(), temporaries);
    EXPECT_EQ(Engine::Object::LiveCount(), objects);
    // Outside the haze quad nothing moves.
    ExpectColor(At(camera, {-6, 4, 0}),
                (static_cast<int>(camera.WorldToScreenPoint({-6, 4, 0}).x) / 2) % 2 ? Color::Red() : Color::Green());

    marker->Enabled(false);
    Frame();
    EXPECT_EQ(RenderPipeline::WarpEffectObjectMgr::SceneWarpObjCount, 0);
    EXPECT_EQ(differing(plain, capture()), 0);
    EXPECT_EQ(Engine::RenderTexture::TemporaryCount(), temporaries);
    markerObject->DestroyImmediate();
    secondObject->DestroyImmediate();
}

TEST_F(EffectPixelTest, FurShellsGrowPastTheBaseAndTheirLayerCountStaysInRange) {
    auto& camera = MakeCamera(false, kBackground);
    auto fur = std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/Fur"));
    fur->SetFloat("_FurLength", 4);
    Place(Square(4), fur, Vector3(0, 0, 0));
    auto feature = UseFeature<FurRenderFeature>();
    struct Case {
        int layers;
        int used;
    };
    for (const Case& c : {Case{10, 10}, Case{1, 1}, Case{0, 1}, Case{99, 10}}) {
        SCOPED_TRACE(c.layers);
        feature->m_ScriptablePass->settings.PassLayerNum = c.layers;
        Frame();
        EXPECT_EQ(Engine::Graphics::LastFrameStats().drawCalls, 1 + c.used);
        EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_UV"), 0.1f * c.used);
        EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_DMING"), 0.5f * c.used);
        EXPECT_FALSE(std::isnan(Engine::Shader::GetGlobalFloat("_SPACING")));
    }
    feature->m_ScriptablePass->settings.PassLayerNum = 10;
    Frame();
    Save("fur");
    // Base colour in the middle; past the base's edge (x = 2), shells of fur over the background.
    const Color middle = At(camera, {0, 0, 0});
    EXPECT_GT(middle.r, middle.b);
    int furred = 0;
    for (float x = 2.05f; x < 2.5f; x += 0.05f)
        for (float y = -1.5f; y < 1.5f; y += 0.25f) {
            const Color c = At(camera, {x, y, 0});
            furred += c.r > 0.45f && c.b < 0.5f;
        }
    EXPECT_GT(furred, 5);
}

TEST_F(EffectPixelTest, TheWorldDrawsAtTheGameResolutionUnderASharpUI) {
    auto& world = MakeCamera(true, kBackground);
    world.CullingMask(1 << 0);
    auto& ui = MakeUICamera();
    // One-pixel stripes: a quarter of the resolution cannot keep them.
    auto stripes = std::make_shared<Engine::Texture2D>(kWidth, 1);
    for (int x = 0; x < kWidth; ++x) stripes->SetPixel(x, 0, x % 2 ? Color::Red() : Color::Green());
    stripes->Filter(Engine::FilterMode::Point);
    stripes->Apply();
    auto striped = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Texture"));
    striped->MainTexture(stripes);
    // The stripe texture spans the view exactly: 64 pixels over the view's width.
    Place(Square(1), striped, Vector3(0, 0, 1)).Owner()->GetTransform().LocalScale({10.0f * kWidth / kHeight, 10, 1});
    // The UI is transparent: it draws after the world's picture is laid under it.
    auto& button = Place(Square(2), Colored("Unlit/Transparent", Color::Blue()), Vector3(0, 0, 0));
    button.Owner()->Layer(5);

    auto feature = UseFeature<RenderPipeline::ChangeUICameraRTPassFeature>();
    using Feature = RenderPipeline::ChangeUICameraRTPassFeature;
    EXPECT_EQ(Feature::UIResolution, Engine::Vector2(kWidth, kHeight));
    Feature::SwitchCamera(world);
    EXPECT_EQ(world.CameraStack().size(), 1u);
    EXPECT_EQ(ui.RenderType(), Engine::CameraRenderType::Overlay);
    auto alternations = [&] {
        int n = 0;
        for (int x = 1; x < 20; ++x) n += std::fabs(Pixel(x, 5).r - Pixel(x - 1, 5).r) > 0.5f;
        return n;
    };
    Frame();
    Save("resolution-same");
    EXPECT_GE(alternations(), 17);

    Feature::ModifyGameResolution({kWidth / 4.0f, kHeight / 4.0f});
    EXPECT_EQ(ui.RenderType(), Engine::CameraRenderType::Base);
    EXPECT_TRUE(world.CameraStack().empty());
    Frame();
    Frame();
    Save("resolution-quarter");
    ASSERT_TRUE(world.TargetTexture());
    EXPECT_EQ(world.TargetTexture()->Width(), kWidth / 4);
    EXPECT_LE(alternations(), 6);  // the world is coarse
    // The UI is drawn at the screen's resolution: its edge is one sharp pixel step.
    const Vector3 edge = ui.WorldToScreenPoint({1, 0, 0});
    const int ex = static_cast<int>(std::lround(edge.x));
    ExpectColor(Pixel(ex - 1, kHeight / 2), Color::Blue(), "inside the UI square");
    EXPECT_LT(Pixel(ex + 1, kHeight / 2).b, 0.5f);

    // Not made again while nothing changes; made again for a new size.
    const auto texture = world.TargetTexture();
    Frames(3);
    EXPECT_EQ(world.TargetTexture(), texture);
    Feature::ModifyGameResolution({kWidth / 2.0f, kHeight / 2.0f});
    Frame();
    EXPECT_NE(world.TargetTexture(), texture);
    EXPECT_EQ(world.TargetTexture()->Width(), kWidth / 2);

    // And made again for a new main camera, which then keeps it; the old one is put away without it.
    auto& second = MakeCamera(true, kBackground);
    second.CullingMask(1 << 0);
    Feature::SwitchCamera(second);
    EXPECT_FALSE(world.Owner()->ActiveSelf());
    EXPECT_EQ(world.TargetTexture(), nullptr);
    EXPECT_EQ(ui.RenderType(), Engine::CameraRenderType::Base);
    Frame();
    ASSERT_TRUE(second.TargetTexture());
    EXPECT_EQ(second.TargetTexture()->Width(), kWidth / 2);
    const auto secondTexture = second.TargetTexture();
    Frames(3);
    EXPECT_EQ(second.TargetTexture(), secondTexture);
    Save("resolution-half-second-camera");

    Feature::ModifyGameResolution({kWidth, kHeight});
    EXPECT_EQ(ui.RenderType(), Engine::CameraRenderType::Overlay);
    EXPECT_EQ(second.CameraStack().size(), 1u);
    Frame();
    Save("resolution-back");
    EXPECT_GE(alternations(), 17);
    (void)feature;
}

TEST_F(EffectPixelTest, EveryEffectAtOnceLeavesNoTexturesOrMaterialsBehindOverAThousandFrames) {
    auto& world = MakeCamera(false, kBackground);
    world.CullingMask(1 << 0);
    MakeUICamera();
    Engine::RenderPipelineAsset::Current(RenderPipeline::StockPipeline::Load());
    auto fur = std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/Fur"));
    fur->SetFloat("_FurLength", 4);
    Place(Square(4), fur, Vector3(-3, 0, 2));
    Place(Square(4), std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/HeatHaze")), Vector3(3, 0, 2));
    Place(Square(4), std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/ScreenGrabView")),
          Vector3(0, 3, 2));
    auto marker = std::make_shared<Engine::SceneObject>("marker");
    marker->Add<RenderPipeline::WarpEffectObjectMgr>();
    auto [object, fog] = StandingFog(3, 0.7f);
    ASSERT_TRUE(fog->Init(
        std::make_shared<MatLib::PlaneFogSetting>(Engine::Rect(-8, -6, 16, 12), 2, 2, 12, 8, 1, 1, 1.5f, 0, 1)));
    using Feature = RenderPipeline::ChangeUICameraRTPassFeature;
    Feature::SwitchCamera(world);
    Feature::ModifyGameResolution({kWidth / 2.0f, kHeight / 2.0f});
    fog->FogFadeOut({0, 0}, 0, 0.2f);
    for (int i = 0; i < 20; ++i) Frame();  // past the fade's end
    const int temporaries = Engine::RenderTexture::TemporaryCount();
    const int64_t objects = Engine::Object::LiveCount();
    const auto target = world.TargetTexture();
    ASSERT_TRUE(target);

    // A fade every hundred frames, each ended well before the next.
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) fog->FogFadeOut({1 + i / 100, 4}, 0, 0.2f);
        Frame();
    }
    Save("every-effect");
    EXPECT_EQ(Engine::RenderTexture::TemporaryCount(), temporaries);
    EXPECT_EQ(Engine::Object::LiveCount(), objects);
    EXPECT_EQ(world.TargetTexture(), target);
    EXPECT_FALSE(fog->Setting()->HasFog(10, 4));
    Feature::ModifyGameResolution({kWidth, kHeight});  // the feature's state is static: leave it as found
    object->DestroyImmediate();
    marker->DestroyImmediate();
}

TEST_F(EffectPixelTest, TheStockPipelineListsEveryEffectFeature) {
    auto asset = RenderPipeline::StockPipeline::Load();
    ASSERT_TRUE(asset);
    std::vector<std::string> names;
    for (const auto& feature : asset->Features()) names.push_back(feature->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"shell fur", "game resolution", "heat haze", "screen grab"}));
    EXPECT_EQ(ErrorsContaining("Stock.pipeline"), 0);
    EXPECT_EQ(WarningsContaining("Stock.pipeline"), 0);
    // Drawing with it: the grab runs for the camera.
    MakeCamera(true, kBackground);
    Engine::RenderPipelineAsset::Current(asset);
    Frame();
    EXPECT_TRUE(Engine::Shader::GetGlobalTexture("_ScreenGrabTexture"));
}

}  // namespace

}  // namespace Quorvalin::Testing
