// The render pipeline: passes at their events, features from an asset, command buffers, instancing,
// camera stacks, read back as pixels.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/DrawFilter.h"
#include "platform/engine/render/DrawSettings.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/RendererFeature.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/fixture/TintFeature.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

// At eight bits a channel this is exactly 51, 102 and 153, so it survives the read-back without
// rounding. It also differs from the pure colours the tests draw, so an untouched pixel can be
// told from a drawn one.
const Color kBackground(0.2f, 0.4f, 0.6f, 1);

/// Notes every step it is asked to take, with the draw calls made so far in the frame.
class LoggingPass : public RenderPass {
public:
    // The log is kept by reference and shared by several passes, which is what puts their entries
    // into one sequence. It must outlive each frame that runs the pass.
    LoggingPass(std::string aName, RenderPassEvent aEvent, std::vector<std::string>& aLog)
        : mName(std::move(aName)), mLog(aLog) {
        Event(aEvent);
    }
    void OnCameraSetup(CommandBuffer&, RenderContext&) override { mLog.push_back(mName + " setup"); }
    void Execute(RenderContext&) override {
        // FrameStats is the running count of the current frame, so the number places the pass
        // among the draws: 1 means that just the opaque square had been drawn when it ran.
        mLog.push_back(mName + " after " + std::to_string(Graphics::FrameStats().drawCalls) + " draws");
    }
    void OnCameraCleanup(CommandBuffer&) override { mLog.push_back(mName + " cleanup"); }
    void FrameCleanup(CommandBuffer&) override { mLog.push_back(mName + " frame cleanup"); }
    void OnFinishCameraStack(CommandBuffer&) override { mLog.push_back(mName + " stack done"); }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// Enqueues the same pass objects whenever it is asked, so a test can keep a pointer to a pass and
// read from it after the frame.
class ListedPasses : public RendererFeature {
public:
    // The list order is the enqueue order, which decides between passes that share an event.
    std::vector<std::shared_ptr<RenderPass>> passes;
    void AddRenderPasses(RenderContext& aContext) override {
        for (auto& pass : passes) aContext.EnqueuePass(pass);
    }
};

class PipelineTest : public RenderTest {
protected:
    // Projects the world point with the camera and cuts the result down to whole pixels. The
    // camera must still stand as it did when the frame was drawn, or another pixel is read.
    Color At(Camera& aCamera, const Vector3& aWorld) {
        const Vector3 p = aCamera.WorldToScreenPoint(aWorld);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // The current asset is global state. It is dropped here so that its features do not run in the
    // next test, and before the base class unloads the shaders and closes the device.
    void TearDown() override {
        RenderPipelineAsset::Current(nullptr);
        RenderTest::TearDown();
    }

    // Makes a new asset with a single feature the current one, so a second call replaces the
    // earlier passes instead of adding to them.
    std::shared_ptr<ListedPasses> UsePasses(std::vector<std::shared_ptr<RenderPass>> aPasses) {
        auto asset = std::make_shared<RenderPipelineAsset>();
        auto feature = std::make_shared<ListedPasses>();
        feature->passes = std::move(aPasses);
        asset->AddFeature(feature);
        RenderPipelineAsset::Current(asset);
        return feature;
    }
};

// One opaque and one transparent square give the frame two draws, and the count each pass logs
// shows on which side of them it ran: 0 before the opaque one, 1 between the two, 2 after both.
TEST_F(PipelineTest, PassesRunAtTheirEventsBetweenOpaqueAndTransparentObjects) {
    MakeCamera(true, kBackground);
    Place(Square(2), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    Place(Square(2), Colored("Unlit/Transparent", Color(0, 0, 1, 0.5f)), Vector3(3, 0, 0));
    std::vector<std::string> log;
    // Enqueued out of order; one event twice, to keep its enqueue order.
    UsePasses({std::make_shared<LoggingPass>("after transparents", RenderPassEvent::AfterTransparents, log),
               std::make_shared<LoggingPass>("before transparents", RenderPassEvent::BeforeTransparents, log),
               std::make_shared<LoggingPass>("after sky", RenderPassEvent::AfterSky, log),
               std::make_shared<LoggingPass>("after opaques", RenderPassEvent::AfterOpaques, log),
               std::make_shared<LoggingPass>("after opaques too", RenderPassEvent::AfterOpaques, log),
               std::make_shared<LoggingPass>("before opaques", RenderPassEvent::BeforeOpaques, log)});
    FrameLoop::RunFrame(0.02);
    // The thirty entries fall into four phases: every setup, then every execute, then cleanup and
    // frame cleanup pass by pass, then the end of the camera stack. Setups are thus finished
    // before the first execute. Comparing the whole log also catches a step that is called twice
    // or left out.
    const std::vector<std::string> expected = {"before opaques setup",
                                               "after opaques setup",
                                               "after opaques too setup",
                                               "after sky setup",
                                               "before transparents setup",
                                               "after transparents setup",
                                               "before opaques after 0 draws",
                                               "after opaques after 1 draws",
                                               "after opaques too after 1 draws",
                                               "after sky after 1 draws",
                                               "before transparents after 1 draws",
                                               "after transparents after 2 draws",
                                               "before opaques cleanup",
                                               "before opaques frame cleanup",
                                               "after opaques cleanup",
                                               "after opaques frame cleanup",
                                               "after opaques too cleanup",
                                               "after opaques too frame cleanup",
                                               "after sky cleanup",
                                               "after sky frame cleanup",
                                               "before transparents cleanup",
                                               "before transparents frame cleanup",
                                               "after transparents cleanup",
                                               "after transparents frame cleanup",
                                               "before opaques stack done",
                                               "after opaques stack done",
                                               "after opaques too stack done",
                                               "after sky stack done",
                                               "before transparents stack done",
                                               "after transparents stack done"};
    EXPECT_EQ(log, expected);
}

// The tint covers the whole picture. Before the opaques it colours just the cleared background and
// the red square is drawn over it; after them it covers the square too.
TEST_F(PipelineTest, APassDrawsOverWhatCameBeforeItsEventOnly) {
    struct Case {
        RenderPassEvent event;
        Color centre;  // the opaque square's pixel
    };
    const std::vector<Case> cases = {{RenderPassEvent::BeforeOpaques, Color::Red()},
                                     {RenderPassEvent::AfterOpaques, Color::Green()}};
    MakeCamera(true, kBackground);
    Place(Square(2), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    auto asset = std::make_shared<RenderPipelineAsset>();
    auto tint = std::make_shared<RenderFixture::TintFeature>();
    tint->tint = Color::Green();
    asset->AddFeature(tint);
    RenderPipelineAsset::Current(asset);
    for (const auto& c : cases) {
        // The field is a plain int, hence the cast. It is changed on the live feature, so the
        // second case also shows that a new event takes effect in the next frame without
        // rebuilding the asset.
        tint->passEvent = static_cast<int>(c.event);
        FrameLoop::RunFrame(0.02);
        const std::string where = "event " + std::to_string(static_cast<int>(c.event));
        ExpectColor(Pixel(kWidth / 2, kHeight / 2), c.centre, where);
        // The corner lies outside the square and must be green in both cases. Without this check a
        // red centre could also mean that the tint never ran.
        ExpectColor(Pixel(1, 1), Color::Green(), where + ", corner");
    }
    // With the feature off, the camera's own clear colour has to return, which also shows that no
    // tint is left over from the earlier frames.
    tint->IsActive(false);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(1, 1), kBackground, "inactive feature");
}

// An entry that cannot become a feature costs one error and is left out, while the rest of the
// asset still loads. Of the three entries here one survives: the second names an unknown type, the
// third a type that exists but is not a feature.
TEST_F(PipelineTest, FeaturesComeFromAPipelineAssetByTypeWithTheirFields) {
    MakeCamera(true, kBackground);
    auto asset = RenderPipelineAsset::Load(R"({
        "name": "test pipeline", "msaa": 4,
        "features": [
            {"type": "RenderFixture.TintFeature", "name": "tint", "fields": {"tint": {"r": 1, "g": 1, "b": 0, "a": 1}, "passEvent": 500}},
            {"type": "RenderFixture.NoSuchFeature"},
            {"type": "Engine.Mesh"}
        ]})",
                                           "test.pipeline");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Name(), "test pipeline");
    EXPECT_EQ(asset->MsaaSampleCount(), 4);
    // An assertion that ends the test, since the next line indexes the first element.
    ASSERT_EQ(asset->Features().size(), 1u);
    auto tint = std::dynamic_pointer_cast<RenderFixture::TintFeature>(asset->Features()[0]);
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->Name(), "tint");
    // Checked before any frame has run, so the count comes from the load alone.
    EXPECT_EQ(tint->created, 1);
    EXPECT_EQ(tint->passEvent, 500);
    EXPECT_EQ(ErrorsContaining("'RenderFixture.NoSuchFeature' is not known"), 1);
    EXPECT_EQ(ErrorsContaining("'Engine.Mesh' is not a renderer feature"), 1);
    RenderPipelineAsset::Current(asset);
    FrameLoop::RunFrame(0.02);
    // Nothing is placed in the scene, so yellow at the centre can come just from the tint, with
    // the red and green values given in the JSON.
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(1, 1, 0, 1), "tinted");

    // Valid JSON whose top level is an array and not an object gives a null asset and one error,
    // which carries the source name passed as the second argument.
    EXPECT_FALSE(RenderPipelineAsset::Load("[1, 2]", "broken.pipeline"));
    EXPECT_EQ(ErrorsContaining("broken.pipeline"), 1);
}

// The untagged pass paints plain red, the one tagged Shell paints a colour that no material sets
// and that must come from a global. Both passes put the same vertices at the same depth, so the
// second needs LEqual: a strict less-than test would reject it wherever the first has written
// depth.
constexpr const char* kTaggedShader = R"({
  "name": "Test/Tagged",
  "passes": [
    {"vertex": ["void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"],
     "fragment": ["out vec4 o_color;", "void main() { o_color = vec4(1.0, 0.0, 0.0, 1.0); }"]},
    {"tags": {"LightMode": "Shell"}, "zTest": "LEqual",
     "vertex": ["void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"],
     "fragment": ["uniform vec4 _ShellColor;", "out vec4 o_color;", "void main() { o_color = _ShellColor; }"]}
  ]
})";

TEST_F(PipelineTest, DrawRenderersTakesTheTaggedPassesOfFilteredRenderersWithGlobalsSetBetween) {
    // Like stacked shells: one draw of the tagged pass per layer, a global set before each.
    class ShellPass : public RenderPass {
    public:
        // The global is set through a command buffer that is executed before DrawRenderers is
        // called, so each layer is drawn with its own value. Clearing at the top of the loop keeps
        // the second round from replaying the first round's command.
        void Execute(RenderContext& aContext) override {
            auto cmd = CommandBufferPool::Get("shells");
            for (int layer = 1; layer <= 2; ++layer) {
                cmd->Clear();
                cmd->SetGlobalVector("_ShellColor", Vector4(0, layer == 2 ? 1.0f : 0.5f, 0, 1));
                aContext.ExecuteCommandBuffer(*cmd);
                // A renderer must pass both tests: a queue from 2000 to 5000 and a layer in the
                // mask, which here holds layer 0 alone.
                aContext.DrawRenderers(DrawSettings{{"Shell"}, false}, DrawFilter{2000, 5000, 1 << 0});
            }
            CommandBufferPool::Release(cmd);
        }
    };
    auto& camera = MakeCamera(true, kBackground);
    ASSERT_TRUE(Shader::Load(kTaggedShader, "tagged test"));
    auto shader = Shader::Find("Test/Tagged");
    auto material = std::make_shared<Material>(shader);
    auto early = std::make_shared<Material>(shader);
    // Set on this material and not on the shader, so the other material keeps the shader's queue
    // and stays inside the filter. 1000 lies below the filter's lower bound of 2000.
    early->RenderQueue(1000);
    Place(Square(2), material, Vector3(-4, 0, 0));
    auto& otherLayer = Place(Square(2), material, Vector3(0, 0, 0));
    otherLayer.Owner()->Layer(4);
    Place(Square(2), early, Vector3(4, 0, 0));
    UsePasses({std::make_shared<ShellPass>()});
    FrameLoop::RunFrame(0.02);
    // The layers write green 0.5 and then 1.0. Full green shows that the last draw used the last
    // value set; a dark green would mean that the second global came too late.
    ExpectColor(At(camera, {-4, 0, 0}), Color::Green(), "queue and layer in the filter: the last shell");
    ExpectColor(At(camera, {0, 0, 0}), Color::Red(), "a layer outside the mask");
    ExpectColor(At(camera, {4, 0, 0}), Color::Red(), "a queue outside the range");
    // Three untagged draws by the camera, then two shells of one renderer.
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 5);
}

// The block is changed after each recording, and the buffer runs only at the end. Had it kept a
// reference to the block, both squares would come out blue.
TEST_F(PipelineTest, ARecordedDrawKeepsTheValuesItsBlockHadWhenRecorded) {
    auto& camera = MakeCamera(true, kBackground);
    auto material = Colored("Unlit/Color", Color::White());
    auto square = Square(2);
    MaterialPropertyBlock block;
    auto cmd = CommandBufferPool::Get("cells");
    cmd->SetRenderTarget(nullptr);
    // The buffer runs outside any camera's rendering, so it has to carry the view and projection
    // itself.
    cmd->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    block.SetColor("_Color", Color::Red());
    cmd->DrawMesh(square, Matrix4x4::Translate(Vector3(-3, 0, 0)), material, 0, 0, &block);
    block.SetColor("_Color", Color::Green());
    cmd->DrawMesh(square, Matrix4x4::Translate(Vector3(3, 0, 0)), material, 0, 0, &block);
    block.SetColor("_Color", Color::Blue());
    FrameLoop::RunFrame(0.02);
    // Executed after the frame on purpose: the camera clears the picture when it renders and would
    // wipe out squares drawn earlier.
    Graphics::ExecuteCommandBuffer(*cmd);
    const Vector3 left = camera.WorldToScreenPoint(Vector3(-3, 0, 0));
    const Vector3 right = camera.WorldToScreenPoint(Vector3(3, 0, 0));
    ExpectColor(Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), Color::Red(), "first draw");
    ExpectColor(Pixel(static_cast<int>(right.x), static_cast<int>(right.y)), Color::Green(), "second draw");
    CommandBufferPool::Release(cmd);
    // Releasing empties the buffer. The pointer is still good for this check, but nothing more may
    // be recorded through it, because the pool can hand the buffer to someone else.
    EXPECT_EQ(cmd->CommandCount(), 0);
}

// Each instance picks its colour by gl_InstanceID, which starts at 0 again for every draw, so each
// batch needs its own array from index 0. In std140 the 1023 vec4 take 16368 bytes, just within
// the 16384 that OpenGL guarantees for a uniform block.
constexpr const char* kInstanceShader = R"({
  "name": "Test/InstanceColour",
  "passes": [{
    "vertex": [
      "layout(std140) uniform InstanceColours { vec4 _InstanceColor[1023]; };",
      "out vec4 v_color;",
      "void main() {",
      "  v_color = _InstanceColor[gl_InstanceID];",
      "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0));",
      "}"],
    "fragment": ["in vec4 v_color;", "out vec4 o_color;", "void main() { o_color = v_color; }"]
  }]
})";

// Records two batches with one block and then runs the buffer after a finished frame, so the
// statistics can be compared before and after and the pixels show which matrix and colour each
// instance got.
TEST_F(PipelineTest, InstancedDrawsTakeTheirOwnMatricesAndPerInstanceDataInTwoBatches) {
    auto& camera = MakeCamera(true, kBackground);
    ASSERT_TRUE(Shader::Load(kInstanceShader, "instance test"));
    auto material = std::make_shared<Material>(Shader::Find("Test/InstanceColour"));
    material->EnableInstancing(true);
    auto square = Square(1);
    // The first batch is full: 1023 instances, all but two far off screen.
    std::vector<Matrix4x4> first(1023, Matrix4x4::Translate(Vector3(500, 0, 0)));
    std::vector<Vector4> firstColours(1023, Vector4(1, 1, 1, 1));
    // The visible instances sit at the two ends of the arrays, index 0 and index 1022, so a batch
    // cut short or shifted by one would show.
    first[0] = Matrix4x4::Translate(Vector3(-4, 2, 0));
    firstColours[0] = Vector4(1, 0, 0, 1);
    first[1022] = Matrix4x4::Translate(Vector3(4, 2, 0));
    firstColours[1022] = Vector4(0, 1, 0, 1);
    const std::vector<Matrix4x4> second = {Matrix4x4::Translate(Vector3(-4, -2, 0)),
                                           Matrix4x4::Translate(Vector3(4, -2, 0))};
    // One block for both batches, as the terrain uses it.
    MaterialPropertyBlock block;
    auto cmd = CommandBufferPool::Get("instances");
    cmd->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    block.SetVectorArray("_InstanceColor", firstColours);
    cmd->DrawMeshInstanced(square, 0, material, 0, first, -1, &block);
    // Replaces 1023 colours with two. The first draw must have taken its own copy by now, or its
    // last instance would lose its green.
    block.SetVectorArray("_InstanceColor", {Vector4(0, 0, 1, 1), Vector4(1, 1, 0, 1)});
    cmd->DrawMeshInstanced(square, 0, material, 0, second, -1, &block);
    // One instance more than a batch may hold. The draw is refused while recording, with an error,
    // and adds no command: the count of three below is the matrices and the two accepted draws.
    std::vector<Matrix4x4> tooMany(1024, Matrix4x4::Identity());
    cmd->DrawMeshInstanced(square, 0, material, 0, tooMany, -1, &block);
    EXPECT_EQ(ErrorsContaining("1024 instances is refused"), 1);
    EXPECT_EQ(cmd->CommandCount(), 3);

    FrameLoop::RunFrame(0.02);
    // The frame's own draws are already in the statistics, so only the difference belongs to the
    // buffer.
    const RenderStats before = Graphics::FrameStats();
    Graphics::ExecuteCommandBuffer(*cmd);
    const RenderStats after = Graphics::FrameStats();
    CommandBufferPool::Release(cmd);
    EXPECT_EQ(after.drawCalls - before.drawCalls, 2);
    // Two triangles a square for 1023 + 2 = 1025 instances, 2050 in all. Instances off screen
    // count as well.
    EXPECT_EQ(after.triangles - before.triangles, 2 * 1025);
    struct Spot {
        Vector3 world;
        Color colour;
        const char* what;
    };
    // The last spot also guards the refused batch: its identity matrices would have put squares on
    // the origin.
    const std::vector<Spot> spots = {{{-4, 2, 0}, Color::Red(), "first batch, first instance"},
                                     {{4, 2, 0}, Color::Green(), "first batch, last instance"},
                                     {{-4, -2, 0}, Color::Blue(), "second batch, first instance"},
                                     {{4, -2, 0}, Color(1, 1, 0, 1), "second batch, second instance"},
                                     {{0, 0, 0}, kBackground, "between them"}};
    for (const auto& s : spots) {
        const Vector3 p = camera.WorldToScreenPoint(s.world);
        ExpectColor(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), s.colour, s.what);
    }
}

// Draws submitted straight to Graphics wait for the cameras of the next frame and are dropped
// after it, so whoever wants them to stay must submit them again each frame.
TEST_F(PipelineTest, SubmittedInstancedDrawsReachEveryCameraOfTheFrameOnly) {
    auto& camera = MakeCamera(true, kBackground);
    ASSERT_TRUE(Shader::Load(kInstanceShader, "instance test"));
    auto material = std::make_shared<Material>(Shader::Find("Test/InstanceColour"));
    auto square = Square(2);
    MaterialPropertyBlock block;
    block.SetVectorArray("_InstanceColor", {Vector4(1, 0, 0, 1)});
    Graphics::DrawMeshInstanced(*square, 0, *material, {Matrix4x4::Identity()}, -1, &block);
    // The change comes after the submission but before the frame. Red in the picture shows that
    // the values were taken at the call; green would mean they were read at drawing time.
    block.SetVectorArray("_InstanceColor", {Vector4(0, 1, 0, 1)});
    FrameLoop::RunFrame(0.02);
    const Vector3 p = camera.WorldToScreenPoint(Vector3(0, 0, 0));
    ExpectColor(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), Color::Red(), "submitted this frame");
    // Nothing is submitted for this frame, so the same pixel must fall back to the clear colour.
    // The camera has not moved, and its screen point can be used again.
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), kBackground, "the next frame");
}

TEST_F(PipelineTest, GrabbedCameraColourIsATemporaryGlobalTextureOfTheAskedSize) {
    // Grabs the camera's colour after the transparent objects, as the screen grab does, then draws it
    // back over the left half with its colours swapped.
    class GrabPass : public RenderPass {
    public:
        // Written during the frame and read by the test afterwards. They stay 0 if the pass never
        // runs or finds no texture, which fails the size check instead of dereferencing null.
        int width = 0;
        int height = 0;
        void Execute(RenderContext& aContext) override {
            const int id = Shader::PropertyToID("_GrabbedTex");
            auto cmd = CommandBufferPool::Get("grab");
            cmd->GetTemporaryRT(id, aContext.TargetWidth() / 2, aContext.TargetHeight() / 2, 0, FilterMode::Point);
            cmd->Blit(aContext.CameraTarget(), RenderTargetId::Temporary(id));
            // The texture is created and filled only when the buffer is executed, so the global
            // lookup has to come after this line.
            aContext.ExecuteCommandBuffer(*cmd);
            auto grabbed = std::dynamic_pointer_cast<RenderTexture>(Shader::GetGlobalTexture("_GrabbedTex"));
            width = grabbed ? grabbed->Width() : 0;
            height = grabbed ? grabbed->Height() : 0;
            CommandBufferPool::Release(cmd);
        }
        // Pairs with the GetTemporaryRT in Execute, so the texture is given back once per frame.
        // It waits until cleanup so that passes later in the frame can still sample it.
        void FrameCleanup(CommandBuffer& aCmd) override {
            aCmd.ReleaseTemporaryRT(Shader::PropertyToID("_GrabbedTex"));
        }
    };
    auto& camera = MakeCamera(true, kBackground);
    Place(Square(20), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    auto grab = std::make_shared<GrabPass>();
    grab->Event(RenderPassEvent::AfterTransparents);
    UsePasses({grab});
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(grab->width, kWidth / 2);
    EXPECT_EQ(grab->height, kHeight / 2);
    // The frame is over and the temporary has been released, yet the global name still leads to
    // the texture and its last contents, on which the check below relies.
    auto texture = std::dynamic_pointer_cast<RenderTexture>(Shader::GetGlobalTexture("_GrabbedTex"));
    ASSERT_TRUE(texture);
    // Read back through a copy: the grab holds the red the camera drew.
    auto readBack = std::make_shared<Texture2D>(texture->Width(), texture->Height());
    // ReadPixels copies from the active render texture, so the grab is made active just for the
    // copy and then set back to null.
    RenderTexture::Active(texture);
    readBack->ReadPixels(Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())), 0, 0);
    RenderTexture::Active(nullptr);
    ExpectColor(readBack->GetPixel(texture->Width() / 2, texture->Height() / 2), Color::Red(), "grabbed");
    (void)camera;
}

// The two cameras see separate layers, the base layer 0 and the overlay layer 3, so a pixel's
// colour tells which of them drew it. The same scene is then rendered without a stack, with one,
// into a texture, and with the overlay taken out again.
TEST_F(PipelineTest, OverlayCamerasDrawOverTheirBaseIntoItsTarget) {
    auto& base = MakeCamera(true, kBackground);
    base.CullingMask(1 << 0);
    // Black must never show up: in a stack the overlay leaves the base's colours in place, and its
    // own background is not used to clear them.
    auto& overlay = MakeCamera(true, Color::Black());
    overlay.CullingMask(1 << 3);
    overlay.Depth(-5);  // an overlay's own depth does not put it before its base
    overlay.RenderType(CameraRenderType::Overlay);
    overlay.ViewportRect(Rect(0, 0, 0.5f, 1));
    Place(Square(20), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    auto& ui = Place(Square(1.5f), Colored("Unlit/Color", Color::Green()), Vector3(0, 0, 0));
    ui.Owner()->Layer(3);

    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 4, kHeight / 2), Color::Red(), "an overlay outside any stack draws nothing");
    EXPECT_EQ(Graphics::LastFrameStats().passes, 1);

    base.AddToStack(overlay);
    // Added twice on purpose: the stack keeps one entry, so the overlay is not drawn twice.
    base.AddToStack(overlay);
    EXPECT_EQ(base.CameraStack().size(), 1u);
    FrameLoop::RunFrame(0.02);
    // The overlay's viewport is the left half: its square's centre lands at a quarter of the width.
    ExpectColor(Pixel(kWidth / 4, kHeight / 2), Color::Green(), "overlay object");
    // Inside the overlay's viewport but below its square, so red here shows that the overlay did
    // not clear the colour under it.
    ExpectColor(Pixel(kWidth / 4, 2), Color::Red(), "base picture kept under the overlay");
    ExpectColor(Pixel(kWidth * 3 / 4, kHeight / 2), Color::Red(), "outside the overlay's viewport");
    EXPECT_EQ(Graphics::LastFrameStats().passes, 2);

    // Into the base camera's texture, the right way up.
    auto target = std::make_shared<RenderTexture>(kWidth, kHeight, 24);
    // Only the base gets the texture. The overlay has none of its own and must follow the base
    // into it.
    base.TargetTexture(target);
    FrameLoop::RunFrame(0.02);
    auto readBack = std::make_shared<Texture2D>(kWidth, kHeight);
    RenderTexture::Active(target);
    readBack->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    RenderTexture::Active(nullptr);
    ExpectColor(readBack->GetPixel(kWidth / 4, kHeight / 2), Color::Green(), "overlay in the base's texture");
    ExpectColor(readBack->GetPixel(kWidth * 3 / 4, kHeight / 2), Color::Red(), "base in its texture");

    base.RemoveFromStack(overlay);
    base.TargetTexture(nullptr);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 4, kHeight / 2), Color::Red(), "removed from the stack");
}

TEST_F(PipelineTest, ScreenOverlaysDrawAfterEveryCameraInPixels) {
    MakeCamera(true, kBackground);
    Place(Square(20), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    auto material = Colored("Unlit/Color", Color::Blue());
    // Centred on (8, 8) it covers about 3 to 13 in both directions, so (8, 8) lies inside it and
    // (20, 20) outside.
    auto square = Square(10);  // 10 pixels wide in the overlay's view
    int calls = 0;
    // The drawer captures locals by reference, so it has to be removed before the test returns, as
    // is done further down.
    const int handle = Graphics::AddScreenOverlay([&] {
        ++calls;
        Graphics::DrawMeshNow(*square, Matrix4x4::Translate(Vector3(8, 8, 0)), *material);
    });
    // A drawer that removes itself and adds another while the overlays draw.
    int once = 0, added = 0;
    int onceHandle = 0, addedHandle = 0;
    // The handle is known only once this call returns. Capturing it by reference lets the drawer
    // read the assigned value when it runs later.
    onceHandle = Graphics::AddScreenOverlay([&] {
        ++once;
        Graphics::RemoveScreenOverlay(onceHandle);
        addedHandle = Graphics::AddScreenOverlay([&] { ++added; });
    });
    FrameLoop::RunFrame(0.02);
    FrameLoop::RunFrame(0.02);
    // In the first frame the drawer runs, removes itself and adds the new one, which is not yet
    // called; in the second only the new one and the blue square run. Had the addition joined the
    // round in progress, added would be 2.
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(calls, 2);
    ExpectColor(Pixel(8, 8), Color::Blue(), "overlay square");
    ExpectColor(Pixel(20, 20), Color::Red(), "camera picture beside it");
    Graphics::RemoveScreenOverlay(handle);
    Graphics::RemoveScreenOverlay(addedHandle);
    FrameLoop::RunFrame(0.02);
    // A third frame has run, and the counters stand still because both handles were removed.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(added, 1);
    ExpectColor(Pixel(8, 8), Color::Red(), "removed");
}

}  // namespace
}  // namespace Engine
