// Sprite, trail and blend-shape renderers, sorting layers and scene fog, read back as pixels.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FogMode.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/SortingLayer.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

// None of the solid colours drawn over this background comes within ExpectColor's 2.5/255 of it in
// all three channels, so a pixel that shows it cannot pass for a sprite, a square or a trail.
const Color kBackground(0.2f, 0.4f, 0.6f, 1);

// Fog and the sorting layers are set through static calls and belong to no test object, so they
// would outlast the test that set them. The fixture resets both after each of its tests, which
// lets the tests run in any order.
class RendererTest : public RenderTest {
protected:
    void TearDown() override {
        RenderSettings::Fog(false);
        // An empty list drops the layers a test defined. "Default" needs no mention, because the
        // layer list holds it even when Define is not given it, as the sorting test checks.
        SortingLayer::Define({});
        RenderTest::TearDown();
    }

    /// A sprite renderer at `aPosition` showing `aSprite`.
    static SpriteRenderer& PlaceSprite(const std::shared_ptr<Sprite>& aSprite, const Vector3& aPosition) {
        // The local pointer ends with this helper, so the returned reference relies on the engine
        // keeping the object alive. Use it only until the object is destroyed.
        auto object = std::make_shared<SceneObject>("sprite");
        object->GetTransform().Position(aPosition);
        auto renderer = object->Add<SpriteRenderer>();
        renderer->Sprite(aSprite);
        return *renderer;
    }

    // One texel makes the whole sprite a single colour, and its side is 1 / aPixelsPerUnit units.
    // At 0.5 pixels per unit the square is 2 units wide, and the centred pivot makes it reach 1
    // unit to each side of its position.
    static std::shared_ptr<Sprite> Solid(const Color& aColor, float aPixelsPerUnit) {
        auto texture = std::make_shared<Texture2D>(1, 1);
        texture->SetPixel(0, 0, aColor);
        texture->Apply();
        return Sprite::Create(texture, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), aPixelsPerUnit);
    }

    // Projects a world point to the screen and reads the pixel there. It draws nothing itself, so
    // a frame must have run since the last change to the scene, or the pixel still shows the state
    // before it.
    Color At(Camera& aCamera, const Vector3& aWorld) {
        const Vector3 p = aCamera.WorldToScreenPoint(aWorld);
        // The cast drops the fraction, which for points on the screen picks the pixel that
        // contains the point.
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(RendererTest, SpriteShowsItsRectAroundThePivotFlippedAsAsked) {
    auto& camera = MakeCamera(true, kBackground);
    // Three texels: red, green, blue; the sprite takes the last two, 1 unit each, pivot on the left edge.
    auto texture = std::make_shared<Texture2D>(3, 1);
    // Point filtering keeps neighbouring texels from mixing, so each sample reads pure green or
    // blue, and the red texel just outside the rect cannot bleed in at its edge.
    texture->Filter(FilterMode::Point);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Green());
    texture->SetPixel(2, 0, Color::Blue());
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect(1, 0, 2, 1), Vector2(0, 0.5f), 1);
    ASSERT_TRUE(sprite);
    auto& renderer = PlaceSprite(sprite, Vector3(0, 0, 0));
    // At 1 pixel per unit the 2x1 texel rect is 2x1 units large. The size follows the rect and not
    // the texture, which is 3 texels wide.
    EXPECT_FLOAT_EQ(renderer.Size().x, 2);
    EXPECT_FLOAT_EQ(renderer.Size().y, 1);
    struct Case {
        bool flip;
        Vector3 green, blue, empty;
    };
    // With the pivot on the left edge, green covers x from 0 to 1 and blue from 1 to 2, so 0.5 and
    // 1.5 are the texel centres. Flipping mirrors about the pivot, not about the sprite's middle:
    // green moves to -0.5, blue to -1.5, and 0.5 becomes empty.
    const std::vector<Case> cases = {{false, {0.5f, 0, 0}, {1.5f, 0, 0}, {-0.5f, 0, 0}},
                                     {true, {-0.5f, 0, 0}, {-1.5f, 0, 0}, {0.5f, 0, 0}}};
    for (const auto& c : cases) {
        renderer.FlipX(c.flip);
        FrameLoop::RunFrame(0.02);
        const std::string where = c.flip ? "flipped" : "as is";
        ExpectColor(At(camera, c.green), Color::Green(), where + ", first texel");
        ExpectColor(At(camera, c.blue), Color::Blue(), where + ", second texel");
        ExpectColor(At(camera, c.empty), kBackground, where + ", beyond the pivot");
    }
    renderer.Color(Color(1, 1, 1, 0.5f));
    renderer.FlipX(false);
    FrameLoop::RunFrame(0.02);
    // Half of green plus half of the background: red 0.5 * 0.2 = 0.1, green 0.5 + 0.5 * 0.4 = 0.7,
    // blue 0.5 * 0.6 = 0.3.
    ExpectColor(At(camera, {0.5f, 0, 0}), Color(0.1f, 0.7f, 0.3f, 1), "half transparent over the background");

    // The rect starts at texel 2 and is 2 wide, so it would end at 4 in a texture 3 wide. Creation
    // gives back null and logs one error, without clipping the rect.
    EXPECT_FALSE(Sprite::Create(texture, Rect(2, 0, 2, 1), Vector2(0, 0), 1));
    EXPECT_EQ(ErrorsContaining("the rect lies outside the texture"), 1);
}

TEST_F(RendererTest, SpritesSortByLayerThenOrderWhateverTheirDistance) {
    auto& camera = MakeCamera(true, kBackground);
    // Layers later in this list are drawn over earlier ones, so "Front" covers "Default" and
    // "Default" covers "Back".
    SortingLayer::Define({"Back", "Default", "Front"});
    // The red sprite is always the nearer one.
    auto& red = PlaceSprite(Solid(Color::Red(), 0.5f), Vector3(0, 0, -1));
    // The camera stands at z = -10, so red is 9 units away and green 11. Both squares are 2 units
    // wide and cover the origin, where the loop samples whichever was drawn last.
    auto& green = PlaceSprite(Solid(Color::Green(), 0.5f), Vector3(0, 0, 1));
    struct Case {
        const char* redLayer;
        int redOrder;
        const char* greenLayer;
        int greenOrder;
        Color top;
    };
    const std::vector<Case> cases = {
        {"Default", 0, "Default", 0, Color::Red()},  // same layer and order: back to front
        {"Back", 9, "Front", 0, Color::Green()},     // the layer decides over the order
        {"Front", 0, "Back", 9, Color::Red()},      {"Default", 1, "Default", 2, Color::Green()},  // then the order
        {"Default", 3, "Default", 2, Color::Red()},
    };
    // Both renderers are reused, so each row sets layer and order on both. A value left out would
    // carry over from the row before.
    for (const auto& c : cases) {
        red.SortingLayerName(c.redLayer);
        red.SortingOrder(c.redOrder);
        green.SortingLayerName(c.greenLayer);
        green.SortingOrder(c.greenOrder);
        FrameLoop::RunFrame(0.02);
        ExpectColor(At(camera, {0, 0, 0}), c.top,
                    std::string(c.redLayer) + "/" + std::to_string(c.redOrder) + " against " + c.greenLayer + "/" +
                        std::to_string(c.greenOrder));
    }
    EXPECT_EQ(red.SortingLayerName(), "Default");
    red.SortingLayerName("Nowhere");
    EXPECT_EQ(red.SortingLayerID(), 0);
    EXPECT_EQ(WarningsContaining("sorting layer 'Nowhere' does not exist"), 1);
    // A redefined order keeps the ids and moves the layer.
    const int front = SortingLayer::NameToID("Front");
    // "Front" was last and now comes ahead of "Back". Its id was taken before the change, so the
    // next check shows that ids do not follow the position in the list.
    SortingLayer::Define({"Front", "Back"});
    EXPECT_EQ(SortingLayer::NameToID("Front"), front);
    EXPECT_EQ(SortingLayer::Names(), (std::vector<std::string>{"Default", "Front", "Back"}));
}

// Between frames the offset is interpolated. Weight 25 is half of the first frame's 50, so it
// moves the square 0.5; weight 75 is halfway from 50 to 100, so it gives 1 + 0.5 * (4 - 1) = 2.5.
TEST_F(RendererTest, BlendShapeWeightsMoveTheDrawnVertices) {
    auto& camera = MakeCamera(true, kBackground);
    auto mesh = Square(1);
    mesh->Name("face");
    const std::vector<Vector3> slide(4, Vector3(4, 0, 0));
    ASSERT_TRUE(mesh->AddBlendShapeFrame("slide", 50, std::vector<Vector3>(4, Vector3(1, 0, 0))));
    ASSERT_TRUE(mesh->AddBlendShapeFrame("slide", 100, slide));
    // Weight 80 comes after a frame at 100 and is refused, since the frames of a shape are added
    // in rising weight. The frame count of 2 below shows that nothing of it was kept.
    EXPECT_FALSE(mesh->AddBlendShapeFrame("slide", 80, slide));
    // A frame needs one offset for each vertex, and one offset for the square's four is refused.
    // The error is matched by the shape's name, so the refusal above does not count towards it.
    EXPECT_FALSE(mesh->AddBlendShapeFrame("short", 100, {Vector3(1, 0, 0)}));
    EXPECT_EQ(ErrorsContaining("mesh 'face': blend shape 'short'"), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("slide"), 0);
    EXPECT_EQ(mesh->GetBlendShapeFrameCount(0), 2);

    auto object = std::make_shared<SceneObject>("face");
    auto renderer = object->Add<SkinnedMeshRenderer>();
    renderer->SharedMesh(mesh);
    renderer->SharedMaterial(Colored("Unlit/Color", Color::Red()));
    struct Case {
        float weight;
        float x;  // where the square's centre lands
    };
    // 25 scales the first frame; 75 lies halfway between the frames.
    const std::vector<Case> cases = {{0, 0}, {25, 0.5f}, {50, 1}, {75, 2.5f}, {100, 4}};
    for (const auto& c : cases) {
        renderer->SetBlendShapeWeight(0, c.weight);
        FrameLoop::RunFrame(0.02);
        const std::string where = "weight " + std::to_string(c.weight);
        ExpectColor(At(camera, {c.x, 0, 0}), Color::Red(), where);
        // The square reaches 0.5 to each side of its centre, so 0.8 to the left is 0.3 outside it.
        // Red here would mean that some vertices stayed behind and the square was stretched
        // instead of moved.
        ExpectColor(At(camera, {c.x - 0.8f, 0, 0}), kBackground, where + ", left of it");
        // With no weight set the renderer draws the shared mesh itself. Another weight needs a
        // mesh of its own, because the shared one must keep its vertices.
        EXPECT_EQ(renderer->DrawnMesh() == mesh.get(), c.weight == 0) << where;
    }
    Mesh baked;
    renderer->BakeMesh(baked);
    // The loop ended at weight 100, so the baked copy is shifted by the full 4 units while the
    // source mesh is unchanged.
    EXPECT_FLOAT_EQ(baked.Vertices()[0].x, mesh->Vertices()[0].x + 4);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(7), 0);

    // An index the mesh lacks is refused, however large, and leaves the drawn mesh alone.
    for (const int index : {-1, 1, std::numeric_limits<int>::max()}) {
        // Index 0 is the only shape, so 1 is the first index past the end. The largest int catches
        // code that would grow a weight list to index + 1. Reading a missing index gives 0 and
        // logs nothing, so the three sets account for all three errors below.
        renderer->SetBlendShapeWeight(index, 50);
        EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(index), 0) << index;
    }
    EXPECT_EQ(ErrorsContaining("skinned mesh renderer 'face': no blend shape"), 3);
    renderer->BakeMesh(baked);
    EXPECT_FLOAT_EQ(baked.Vertices()[0].x, mesh->Vertices()[0].x + 4);
}

TEST_F(RendererTest, TrailFollowsItsObjectAndFadesAfterItsTime) {
    auto& camera = MakeCamera(true, kBackground);
    auto object = std::make_shared<SceneObject>("runner");
    object->GetTransform().Position(Vector3(-4, 0, 0));
    auto trail = object->Add<TrailRenderer>();
    trail->Time(1);
    trail->WidthMultiplier(0.5f);
    trail->StartColor(Color::Red());
    trail->EndColor(Color::Red());
    for (int i = 0; i <= 8; ++i) {
        object->GetTransform().Position(Vector3(-4 + static_cast<float>(i), 0, 0));
        FrameLoop::RunFrame(0.05);
    }
    // Nine frames, with x going from -4 to 4 in steps of one unit, leave a point each. They span
    // less than half a second, well within the trail's one second, so none has expired yet.
    EXPECT_EQ(trail->PositionCount(), 9);
    // The sample lies between the points at -2 and -1, so it proves that the strip joins them. The
    // trail is 0.5 wide and reaches 0.25 to each side, which leaves y = 1 clear.
    ExpectColor(At(camera, {-1.5f, 0, 0}), Color::Red(), "on the path");
    ExpectColor(At(camera, {-1.5f, 1, 0}), kBackground, "beside the path");
    // Standing still for longer than the trail's time leaves one point: nothing to draw.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(0.05);
    // Thirty frames of 0.05 are 1.5 seconds, longer than the trail's one second, so the points
    // laid along the way are gone. The one left is not enough for a strip, hence the null mesh
    // below.
    EXPECT_EQ(trail->PositionCount(), 1);
    ExpectColor(At(camera, {-1.5f, 0, 0}), kBackground, "faded");
    EXPECT_EQ(trail->DrawnMesh(), nullptr);
}

TEST_F(RendererTest, FogMixesItsColourInByDistanceFromTheCamera) {
    auto& camera = MakeCamera(false, Color::Black());
    // Ten units in front of the camera.
    Place(Square(4), Colored("Unlit/Color", Color::Red()), Vector3(0, 0, 0));
    RenderSettings::FogColor(Color::White());
    struct Case {
        bool on;
        FogMode mode;
        float density;
        float share;  // of the fog colour
    };
    // The square is 10 units away. Linear fog from 0 to 20 gives 10 / 20 = 0.5. Density 0.1 times
    // distance 10 is 1, and 1 squared is still 1, so both exponential modes give 1 - exp(-1),
    // about 0.63.
    const std::vector<Case> cases = {{false, FogMode::Linear, 0, 0},
                                     {true, FogMode::Linear, 0, 0.5f},
                                     {true, FogMode::Exponential, 0.1f, 1 - std::exp(-1.0f)},
                                     {true, FogMode::ExponentialSquared, 0.1f, 1 - std::exp(-1.0f)}};
    RenderSettings::FogStartDistance(0);
    RenderSettings::FogEndDistance(20);
    for (const auto& c : cases) {
        RenderSettings::Fog(c.on);
        RenderSettings::FogMode(c.mode);
        RenderSettings::FogDensity(c.density);
        FrameLoop::RunFrame(0.02);
        // Mixing red with white leaves the red channel at 1 and raises green and blue to the fog's
        // share, so these two channels read the share directly.
        ExpectColor(At(camera, {0, 0, 0}), Color(1, c.share, c.share, 1),
                    "mode " + std::to_string(static_cast<int>(c.mode)) + (c.on ? "" : " off"));
    }
}

TEST_F(RendererTest, DestroyingARendererTakesItOutOfTheFrameAndFreesItsGeometry) {
    auto& camera = MakeCamera(true, kBackground);
    auto& sprite = PlaceSprite(Solid(Color::Red(), 0.5f), Vector3(0, 0, 0));
    FrameLoop::RunFrame(0.02);
    ExpectColor(At(camera, {0, 0, 0}), Color::Red(), "drawn");
    EXPECT_TRUE(sprite.IsVisible());
    // Taken after a frame has drawn the sprite, so the total includes its quad. Measured any
    // earlier, the final comparison might have nothing to see freed.
    const int64_t meshBytes = Mesh::TotalGpuMemory();
    sprite.Owner()->Destroy();
    // Pixels keep what was last drawn, so another frame must run before the sprite's absence can
    // show. The sprite reference is not used after its owner is destroyed.
    FrameLoop::RunFrame(0.02);
    ExpectColor(At(camera, {0, 0, 0}), kBackground, "destroyed");
    EXPECT_LT(Mesh::TotalGpuMemory(), meshBytes) << "the sprite's quad is freed";
}

}  // namespace
}  // namespace Engine
