// Pixels drawn by cameras on the headless surface, read back at chosen points.
#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/system/SystemInfo.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

// The three channels differ, so swapped channels would show, and no colour drawn by the tests
// equals it.
const Color kBackground(0.2f, 0.4f, 0.6f, 1);

TEST_F(RenderTest, HeadlessSurfaceClearsToTheCameraColour) {
    EXPECT_EQ(GraphicsDevice::VideoDriver(), "offscreen");
    EXPECT_NE(SystemInfo::GraphicsDeviceName(), "none");
    MakeCamera(false, kBackground);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(0, 0), kBackground, "bottom left");
    ExpectColor(Pixel(kWidth - 1, kHeight - 1), kBackground, "top right");
    // Clearing counts as a pass even though the scene holds nothing to draw.
    EXPECT_EQ(Graphics::LastFrameStats().passes, 1);
}

TEST_F(RenderTest, TriangleFacingTheCameraIsDrawnAndOneFacingAwayIsCulled) {
    struct Case {
        const char* name;
        std::vector<int> indices;
        bool drawn;
    };
    // The order is the one seen from the camera, which looks along +z: lower left, top, lower
    // right runs clockwise and is the front.
    const std::vector<Case> cases = {{"clockwise", {0, 1, 2}, true}, {"counter-clockwise", {0, 2, 1}, false}};
    MakeCamera(false, kBackground);
    auto mesh = std::make_shared<Mesh>("triangle");
    mesh->Vertices({{-2, -2, 0}, {0, 2, 0}, {2, -2, 0}});
    auto& renderer = Place(mesh, Colored("Unlit/Color", Color::Green()), Vector3(0, 0, 0));
    for (const auto& c : cases) {
        // The same mesh gets new indices after it has been drawn, so the second case also proves
        // that the change reaches the GPU.
        ASSERT_TRUE(mesh->SetTriangles(c.indices));
        FrameLoop::RunFrame(0.02);
        ExpectColor(Pixel(kWidth / 2, kHeight / 2), c.drawn ? Color::Green() : kBackground, c.name);
        ExpectColor(Pixel(1, kHeight - 2), kBackground, std::string(c.name) + " corner");
        // The figure counts triangles handed to the GPU, so a culled one is still counted.
        EXPECT_EQ(Graphics::LastFrameStats().triangles, 1) << c.name;
    }
    // Visibility follows from the view and the mask, not from the facing: the last frame drew no
    // pixel of this triangle.
    EXPECT_TRUE(renderer.IsVisible());
}

TEST_F(RenderTest, CullingMaskAndViewLeaveObjectsOut) {
    auto& camera = MakeCamera(true, kBackground);
    auto& inside = Place(Square(2), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    auto& beside = Place(Square(2), Colored("Unlit/Color", Color::Red()), Vector3(100, 0, 0));
    inside.Owner()->Layer(5);
    // The mask has one bit per layer. This one has every bit set except bit 5, so the red square
    // in front of the camera is skipped.
    camera.CullingMask(~(1 << 5));
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), kBackground, "masked layer");
    EXPECT_FALSE(inside.IsVisible());
    // This object is on a layer in the mask but stands at x = 100, outside the view, so it is left
    // out for another reason.
    EXPECT_FALSE(beside.IsVisible());
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 0);
    // A mask of -1 has every bit set. The count of one draw call shows that the far object is
    // still left out.
    camera.CullingMask(-1);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color::Red(), "layer in the mask");
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1);
}

TEST_F(RenderTest, WorldPointsLandOnTheirScreenPixels) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        // Each round makes a camera and a square of its own, so the loop is reset before they are
        // made.
        FrameLoop::Reset();
        auto& camera = MakeCamera(orthographic, kBackground);
        const Vector3 spot(1.5f, -1, 2);
        Place(Square(0.3f), Colored("Unlit/Color", Color::Red()), spot);
        FrameLoop::RunFrame(0.02);
        const Vector3 screen = camera.WorldToScreenPoint(spot);
        // The z of a screen point is the distance along the view: from the camera at -10 to the
        // spot at 2 makes 12.
        EXPECT_NEAR(screen.z, 12, 1e-4);
        ExpectColor(Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), Color::Red(), "projected spot");
        // A picture flipped left to right would put the square at this pixel instead.
        ExpectColor(Pixel(kWidth - 1 - static_cast<int>(screen.x), static_cast<int>(screen.y)), kBackground, "mirror");

        // The way back needs the z of the screen point as its depth, since a pixel alone stands
        // for a whole line of world points.
        const Vector3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, spot.x, 1e-3);
        EXPECT_NEAR(back.y, spot.y, 1e-3);
        EXPECT_NEAR(back.z, spot.z, 1e-3);
        const Vector3 viewport = camera.WorldToViewportPoint(spot);
        const Vector3 again = camera.ViewportToScreenPoint(viewport);
        EXPECT_NEAR(again.x, screen.x, 1e-3);
        EXPECT_NEAR(camera.ScreenToViewportPoint(screen).y, viewport.y, 1e-5);

        const Ray ray = camera.ScreenPointToRay(screen);
        // Dividing the distance in z by the direction's z gives the length along the ray at which
        // it crosses the plane z = 2, whether or not the ray is slanted.
        const Vector3 hit = ray.GetPoint((spot.z - ray.origin.z) / ray.direction.z);
        EXPECT_NEAR(hit.x, spot.x, 1e-3);
        EXPECT_NEAR(hit.y, spot.y, 1e-3);
        // The ray begins on the near plane, not at the camera itself.
        EXPECT_NEAR(ray.origin.z, -10 + camera.NearClipPlane(), 1e-3);
    }
}

TEST_F(RenderTest, ViewportRectDrawsIntoItsPartOfTheScreenOnly) {
    auto& left = MakeCamera(true, Color::Red());
    // The rectangle is given in fractions of the screen, so this camera gets the left half at full
    // height.
    left.ViewportRect(Rect(0, 0, 0.5f, 1));
    auto& right = MakeCamera(true, Color::Blue());
    right.ViewportRect(Rect(0.5f, 0, 0.5f, 1));
    // The higher depth draws this camera after the left one, so its clear must stay inside its own
    // rectangle or the red half would be lost.
    right.Depth(1);
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(left.PixelWidth(), kWidth / 2);
    ExpectColor(Pixel(2, 2), Color::Red(), "left half");
    ExpectColor(Pixel(kWidth - 3, kHeight - 3), Color::Blue(), "right half");
}

TEST_F(RenderTest, QueuesDrawOpaqueFirstThenTransparentBlendedByOrder) {
    MakeCamera(true, kBackground);
    // Listed first but transparent: it must still blend over the opaque square behind it.
    auto& glass = Place(Square(4), Colored("Unlit/Transparent", Color(0, 1, 0, 0.5f)), Vector3(0, 0, 0));
    Place(Square(4), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 1));
    FrameLoop::RunFrame(0.02);
    // Half of green over red gives (0.5, 0.5, 0). Had the glass been drawn first, the opaque
    // square could not show through it.
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.5f, 0, 1), "glass over red");

    // Two panes: the higher sorting order is drawn last, so it dominates, whatever the distance.
    auto& blue = Place(Square(4), Colored("Unlit/Transparent", Color(0, 0, 1, 0.5f)), Vector3(0, 0, 0.5f));
    // The blue pane stands behind the green one, so sorting by distance would draw it first. Order
    // 1 against the default puts it last: half of blue plus half of (0.5, 0.5, 0) is (0.25, 0.25,
    // 0.5).
    blue.SortingOrder(1);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.25f, 0.25f, 0.5f, 1), "blue pane sorted last");
    // Now blue goes over red first, giving (0.5, 0, 0.5), and green over that gives (0.25, 0.5,
    // 0.25).
    glass.SortingOrder(2);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0.25f, 0.5f, 0.25f, 1), "green pane sorted last");
}

TEST_F(RenderTest, AFramesFiguresReachTheProfilerByName) {
    Camera& camera = MakeCamera(true, kBackground);
    auto square = Square(1);
    Place(square, Colored("Unlit/Color", Color::Red()), Vector3(-1, 0, 0));
    Place(square, Colored("Unlit/Transparent", Color::Green()), Vector3(1, 0, 0));
    FrameLoop::RunFrame(0.02);
    // This is a copy, so the figures stay those of this frame when later ones run.
    const RenderStats stats = Graphics::LastFrameStats();
    ASSERT_EQ(stats.drawCalls, 2);
    ASSERT_EQ(stats.triangles, 4);
    // Two squares make 2 draw calls, 4 triangles and 8 vertices, which can be written down as
    // numbers. Batches, pass changes and memory depend on the renderer, so they are compared with
    // the frame's own statistics.
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"Draw Calls Count", 2},
        {"Triangles Count", 4},
        {"Vertices Count", 8},
        {"SetPass Calls Count", static_cast<double>(stats.setPassCalls)},
        {"Batches Count", static_cast<double>(stats.batches)},
        {"Render Passes Count", 1},
        {"Gfx Used Memory", static_cast<double>(stats.graphicsMemory)},
        {"Gfx Reserved Memory", static_cast<double>(stats.graphicsMemory)},
    };
    EXPECT_GE(stats.setPassCalls, 1);
    EXPECT_GT(stats.graphicsMemory, 0);
    for (const auto& c : cases) EXPECT_EQ(Profiler::LastCounter(c.name), c.value) << c.name;

    // The next frame's figures replace these, down to nothing drawn.
    camera.Owner()->Destroy();
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Profiler::LastCounter("Draw Calls Count"), 0);
    EXPECT_EQ(Profiler::LastCounter("Triangles Count"), 0);
}

TEST_F(RenderTest, RenderTextureRoundTripKeepsRowZeroAtTheBottom) {
    Texture2D picture(8, 8);
    // Rows 0 to 3 are blue and the rest red, so a flip on any step of the way swaps the colours
    // checked below.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, y < 4 ? Color::Blue() : Color::Red());
    auto target = RenderTexture::GetTemporary(8, 8);
    Graphics::Blit(picture, target.get());
    // ReadPixels copies from the active render texture, so the target has to be active before the
    // call. It is put back to null afterwards, before the cameras draw.
    RenderTexture::Active(target);
    Texture2D copy(8, 8);
    copy.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    RenderTexture::Active(nullptr);
    ExpectColor(copy.GetPixel(3, 0), Color::Blue(), "copy bottom");
    ExpectColor(copy.GetPixel(3, 7), Color::Red(), "copy top");

    // A camera drawing into a texture, which then covers the screen: bottom stays bottom.
    auto& offscreen = MakeCamera(true, kBackground);
    offscreen.Owner()->GetTransform().Position(Vector3(0, 0, -10));
    auto drawn = std::make_shared<RenderTexture>(32, 32, 24);
    offscreen.TargetTexture(drawn);
    // Half the view's height is 1, so the view covers y -1 to 1. The square of size 2 at y = -1
    // covers y -2 to 0 and fills just the lower half.
    offscreen.OrthographicSize(1);
    auto lower = Place(Square(2), Colored("Unlit/Color", Color::Green()), Vector3(0, -1, 0)).Owner();
    // Layers keep the two pictures apart: the offscreen camera sees layer 3 and the screen camera
    // layer 0, so neither draws the other's square.
    lower->Layer(3);
    offscreen.CullingMask(1 << 3);
    // The lower depth draws this camera first, so the texture is filled before the screen camera
    // samples it.
    offscreen.Depth(-1);
    auto& screen = MakeCamera(true, Color::Black());
    screen.CullingMask(1);
    screen.OrthographicSize(1);
    auto shown = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    shown->MainTexture(drawn);
    // The stretch in x makes the square 8 wide so that it covers the middle of the screen with
    // room to spare. Its height of 2 already fills the view.
    Place(Square(2), shown, Vector3(0, 0, 0)).Owner()->GetTransform().LocalScale(Vector3(4, 1, 1));
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, 4), Color::Green(), "lower half of the screen");
    // The offscreen camera's clear colour is expected here. Black would mean that the textured
    // square does not reach this pixel.
    ExpectColor(Pixel(kWidth / 2, kHeight - 4), kBackground, "upper half of the screen");
}

// A field added to the counts has to be compared here as well, or the checks for leftover objects
// below will not notice it.
bool operator==(const GpuObjectCounts& a, const GpuObjectCounts& b) {
    return a.textures == b.textures && a.buffers == b.buffers && a.vertexArrays == b.vertexArrays &&
           a.programs == b.programs && a.framebuffers == b.framebuffers && a.renderbuffers == b.renderbuffers;
}

TEST_F(RenderTest, LiveGpuObjectsAreCountedFromMadeToDeleted) {
    // The screen buffer: one framebuffer with colour and depth storage.
    const GpuObjectCounts screen = GpuObjects::Live();
    EXPECT_EQ(screen.framebuffers, 1);
    EXPECT_EQ(screen.renderbuffers, 2);
    MakeCamera(true, kBackground);
    // One round makes, draws and destroys a set of objects and returns the counts left over.
    // Running it twice tells things kept for reuse from things that pile up.
    auto round = [&] {
        Texture2D picture(8, 8);
        picture.Apply();
        auto target = std::make_shared<RenderTexture>(16, 16, 24);
        EXPECT_TRUE(target->Create());
        auto shown = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
        shown->MainTexture(target);
        auto mesh = Square(2);
        auto object = Place(mesh, shown, Vector3(0, 0, 0)).Owner();
        FrameLoop::RunFrame(0.02);
        const GpuObjectCounts drawing = GpuObjects::Live();
        // The two are the picture and the colour texture of the render target. Its depth storage
        // is the one extra renderbuffer below.
        EXPECT_EQ(drawing.textures, screen.textures + 2);
        EXPECT_EQ(drawing.framebuffers, screen.framebuffers + 1);
        EXPECT_EQ(drawing.renderbuffers, screen.renderbuffers + 1);
        EXPECT_EQ(drawing.vertexArrays, screen.vertexArrays + 1);
        // The mesh needs a vertex buffer and an index buffer. The renderer may add uniform
        // buffers, so this is a lower bound.
        EXPECT_GE(drawing.buffers, screen.buffers + 2);
        EXPECT_GE(drawing.programs, screen.programs + 1);
        object->Destroy();
        mesh->Destroy();
        target->Release();
        picture.Destroy();
        // A frame runs after the destruction, so objects whose removal waits for the loop are gone
        // before the count.
        FrameLoop::RunFrame(0.02);
        // The counts are taken while the local handles still exist, so it is the explicit destroy
        // and release calls that must have freed the objects, not the end of the scope.
        return GpuObjects::Live();
    };
    const GpuObjectCounts first = round();
    EXPECT_EQ(first.textures, screen.textures);
    EXPECT_EQ(first.framebuffers, screen.framebuffers);
    EXPECT_EQ(first.renderbuffers, screen.renderbuffers);
    EXPECT_EQ(first.vertexArrays, screen.vertexArrays);
    // The renderer keeps its programs and uniform buffers for the next frame, and makes no more for
    // the same work.
    EXPECT_TRUE(round() == first);
    Shader::UnloadAll();
    EXPECT_EQ(GpuObjects::Live().programs, 0);

    // Closing the device must also delete the screen buffer and whatever the renderer kept, so
    // every count drops to zero.
    GraphicsDevice::Close();
    EXPECT_TRUE(GpuObjects::Live() == GpuObjectCounts{});
}

TEST_F(RenderTest, PropertyBlockOverridesMaterialWhichOverridesGlobals) {
    // _Tint is used by the shader but not declared as a property, so the material has no value for
    // it until one is set and the global shows through. _Declared is multiplied by zero: it stays
    // in use without changing the colour.
    const char* asset = R"({
        "name": "Test/Tinted",
        "keywords": ["_INVERT"],
        "properties": { "_Declared": [0, 0, 1, 1] },
        "passes": [{
            "vertex": "void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }",
            "fragment": ["uniform vec4 _Tint;", "uniform vec4 _Declared;", "out vec4 o;",
                         "void main() {", "#ifdef _INVERT", "  o = vec4(1.0) - _Tint;", "#else",
                         "  o = _Tint + _Declared * 0.0;", "#endif", "}"]
        }]
    })";
    ASSERT_TRUE(Shader::Load(asset, "test"));
    MakeCamera(true, kBackground);
    auto material = std::make_shared<Material>(Shader::Find("Test/Tinted"));
    auto& renderer = Place(Square(4), material, Vector3(0, 0, 0));
    Shader::SetGlobalColor("_Tint", Color::Red());
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color::Red(), "global");
    material->SetColor("_Tint", Color::Green());
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color::Green(), "material over global");
    MaterialPropertyBlock block;
    block.SetColor("_Tint", Color(0, 0, 1, 1));
    renderer.SetPropertyBlock(&block);
    block.SetColor("_Tint", Color::White());  // the renderer took a copy
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 1, 1), "block over material");
    // The block is still in force in the other variant, so the result is 1 - (0, 0, 1, 1) = (1, 1,
    // 0, 0).
    material->EnableKeyword("_INVERT");
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(1, 1, 0, 0), "keyword variant");
    // No one has set this value, so it comes from the default in the asset, [0, 0, 1, 1].
    EXPECT_EQ(material->GetVector("_Declared").z, 1);
}

TEST_F(RenderTest, SharedMaterialIsSharedUntilARendererAsksForItsOwn) {
    MakeCamera(true, kBackground);
    auto shared = Colored("Unlit/Color", Color::Red());
    auto& a = Place(Square(1), shared, Vector3(-2, 0, 0));
    auto& b = Place(Square(1), shared, Vector3(2, 0, 0));
    // Asking for the instance gives b a material of its own, so the new colour must not reach a,
    // which still uses the shared one.
    b.MaterialInstance()->Color(Color::Green());
    FrameLoop::RunFrame(0.02);
    const Vector3 pa = Camera::AllCameras()[0]->WorldToScreenPoint(Vector3(-2, 0, 0));
    const Vector3 pb = Camera::AllCameras()[0]->WorldToScreenPoint(Vector3(2, 0, 0));
    ExpectColor(Pixel(static_cast<int>(pa.x), static_cast<int>(pa.y)), Color::Red(), "shared");
    ExpectColor(Pixel(static_cast<int>(pb.x), static_cast<int>(pb.y)), Color::Green(), "instance");
    EXPECT_EQ(a.SharedMaterial(), shared);
    EXPECT_NE(b.SharedMaterial(), shared);
    // Asking again returns the same instance, not a further copy, and the renderer now holds it as
    // its shared material.
    EXPECT_EQ(b.MaterialInstance(), b.SharedMaterial());
}

TEST_F(RenderTest, BrokenAssetsGiveOneErrorNamingThemAndTheFrameGoesOn) {
    MakeCamera(true, kBackground);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    // Two failed lookups of the same name leave one error, so a lookup repeated every frame does
    // not flood the log.
    EXPECT_EQ(ErrorsContaining("No/Such"), 1);

    // Loading succeeds because the JSON is well formed. The fault is in the shading code, which
    // uses a name that is not declared.
    ASSERT_TRUE(
        Shader::Load(R"({"name": "Test/Broken", "passes": [{"vertex": "void main() { gl_Position = vec4(0.0); }",
                               "fragment": "out vec4 o; void main() { o = undefinedThing; }"}]})",
                     "broken.shader"));
    Place(Square(4), std::make_shared<Material>(Shader::Find("Test/Broken")), Vector3(0, 0, 0));
    Place(Square(1), Colored("Unlit/Color", Color::Green()), Vector3(0, 0, -1));
    FrameLoop::RunFrame(0.02);
    // The second frame meets the broken shader again and must not report it again.
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(ErrorsContaining("Test/Broken"), 1);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color::Green(), "the good square still draws");
    EXPECT_EQ(Shader::Load("{ not json", "garbage.shader"), nullptr);
    EXPECT_EQ(ErrorsContaining("garbage.shader"), 1);

    auto mesh = Square(1);
    // The square has four vertices, so 3 is the highest valid index. The call is refused as a
    // whole and the former six indices stay.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 4}));
    EXPECT_EQ(ErrorsContaining("mesh 'square': index 4"), 1);
    EXPECT_EQ(mesh->GetTriangles().size(), 6u);

    Texture2D texture(2, 2);
    texture.Name("portrait");
    // Five bytes that form no image are refused, and the texture keeps its size.
    EXPECT_FALSE(texture.LoadImage({1, 2, 3, 4, 5}));
    EXPECT_EQ(ErrorsContaining("texture 'portrait'"), 1);
    EXPECT_EQ(texture.Width(), 2);
}

TEST_F(RenderTest, DestroyingFreesGpuMemory) {
    MakeCamera(true, kBackground);
    auto texture = std::make_shared<Texture2D>(64, 64);
    auto material = Colored("Unlit/Texture", Color::White());
    material->MainTexture(texture);
    auto mesh = Square(2);
    Place(mesh, material, Vector3(0, 0, 0));
    FrameLoop::RunFrame(0.02);
    // The totals are read after a frame has drawn, so both the texture and the mesh have been
    // uploaded and are included.
    const int64_t textures = Texture::TotalGpuMemory(), meshes = Mesh::TotalGpuMemory();
    EXPECT_GE(texture->GpuMemory(), 64 * 64 * 4);
    EXPECT_GT(Graphics::LastFrameStats().graphicsMemory, 0);
    texture->Destroy();
    mesh->Destroy();
    // The total drops by 64 * 64 * 4 = 16384 bytes as soon as the texture is destroyed, without
    // waiting for a frame.
    EXPECT_EQ(Texture::TotalGpuMemory(), textures - 64 * 64 * 4);
    EXPECT_LT(Mesh::TotalGpuMemory(), meshes);
    FrameLoop::RunFrame(0.02);
    // The renderer is still in the scene but its mesh is gone, so it is skipped instead of drawn.
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 0);
}

TEST_F(RenderTest, TemporaryTexturesAreReusedAndFreedWhenIdle) {
    auto first = RenderTexture::GetTemporary(16, 16);
    RenderTexture::ReleaseTemporary(first);
    auto again = RenderTexture::GetTemporary(16, 16);
    // A released texture is handed out again to a request of the same size and depth.
    EXPECT_EQ(again, first);
    auto other = RenderTexture::GetTemporary(16, 16);
    // The first texture is in use again, so the same request has to make a new one. The request
    // below differs in depth and cannot share either.
    EXPECT_NE(other, first);
    auto deeper = RenderTexture::GetTemporary(16, 16, 24);
    EXPECT_NE(deeper, first);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(other);
    RenderTexture::ReleaseTemporary(deeper);
    // Released textures stay in the pool for a while, and enough idle frames must pass before it
    // lets them go.
    for (int i = 0; i < 20; ++i) FrameLoop::RunFrame(0.02);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
    // The handle held here does not keep the texture alive on the GPU: the pool destroys it all
    // the same.
    EXPECT_TRUE(first->IsDestroyed());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(RenderTest, EveryTextureOfADrawLandsOnItsOwnUnitWhenTexturesUploadOnFirstUse) {
    // The left half samples _TexA, the right half _TexB; both textures are still to be uploaded.
    ASSERT_TRUE(Shader::Load(R"({"name": "Test/TwoTextures", "passes": [{
        "vertex": ["out vec2 v_uv;", "void main() { v_uv = in_UV0;",
                   "  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }"],
        "fragment": ["uniform sampler2D _TexA;", "uniform sampler2D _TexB;", "in vec2 v_uv;", "out vec4 o_color;",
                     "void main() { o_color = v_uv.x < 0.5 ? texture(_TexA, v_uv) : texture(_TexB, v_uv); }"]}]})",
                             "two textures"));
    MakeCamera(true, kBackground);
    auto material = std::make_shared<Material>(Shader::Find("Test/TwoTextures"));
    auto a = std::make_shared<Texture2D>(1, 1);
    auto b = std::make_shared<Texture2D>(1, 1);
    // Apply is not called, so the pixels are still waiting when the draw binds the textures.
    // Uploading binds a texture too, and if that disturbed a unit already set, one half would show
    // the wrong colour.
    a->SetPixel(0, 0, Color::Red());
    b->SetPixel(0, 0, Color::Green());
    material->SetTexture("_TexA", a);
    material->SetTexture("_TexB", b);
    Place(Square(8), material, Vector3(0, 0, 0));
    FrameLoop::RunFrame(0.02);
    // The points lie 8 pixels either side of the centre, where u passes 0.5 and the shader changes
    // from one texture to the other.
    ExpectColor(Pixel(kWidth / 2 - 8, kHeight / 2), Color::Red(), "first texture");
    ExpectColor(Pixel(kWidth / 2 + 8, kHeight / 2), Color::Green(), "second texture");
}

}  // namespace
}  // namespace Engine
