// National-war and adventure grids: coordinates both ways, ornament ids, atlases, tiles and the outline.
#include "MapFixture.h"
#include "base/Quaternion.h"
#include "host/map/lines/AdventureMapRuntime.h"
#include "host/map/lines/AdventureUtils.h"
#include "host/map/lines/NationalWarHighlightGrid.h"
#include "host/map/lines/NationalWarMapRuntime.h"
#include "host/map/lines/NationalWarMapUtil.h"
#include "host/map/lines/NationalWarTerrainResInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Game {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using NationalWar::NationalWarMapUtil;

TEST(MapGridTest, GridsAndWorldPointsConvertBothWays) {
    // The cases follow x = 1.5 * (gx + gy) and y = 0.75 * (gy - gx): grid (-3, 5) gives 1.5 * 2 =
    // 3 and 0.75 * 8 = 6.
    const struct {
        int x, y;
        Vector3 world;
    } cases[] = {{0, 0, {0, 0, 0}}, {1, 0, {1.5f, -0.75f, 0}}, {0, 1, {1.5f, 0.75f, 0}}, {-3, 5, {3, 6, 0}}};
    for (const auto& c : cases) EXPECT_EQ(NationalWarMapUtil::GridToWorld(c.x, c.y), c.world) << c.x << "," << c.y;
    // Negative grids are included because rounding toward zero instead of down would break the way
    // back for them.
    for (int x = -40; x <= 40; ++x) {
        for (int y = -40; y <= 40; ++y) {
            ASSERT_EQ(NationalWarMapUtil::WorldToGrid(NationalWarMapUtil::GridToWorld(x, y)),
                      Vector2(static_cast<float>(x), static_cast<float>(y)));
        }
    }
    // The diamond of (0, 0) reaches 1.5 sideways and 0.75 upward. For (0.7, 0.1) the two fractions
    // add up to 0.47 + 0.13 = 0.6, below 1 and so inside; (0.75, 0.375) gives exactly 1, the edge
    // shared with (0, 1).
    EXPECT_EQ(NationalWarMapUtil::WorldToGrid(0.7f, 0.1f), Vector2(0, 0)) << "inside the diamond of (0, 0)";
    EXPECT_EQ(NationalWarMapUtil::WorldToGrid(0.75f, 0.375f), Vector2(0, 1)) << "a shared edge: the larger";
    // Cutting toward zero turns (1.9, -0.9) into grid (1, 0); rounding down would give (1, -1).
    EXPECT_EQ(NationalWarMapUtil::GridToWorld(Vector2(1.9f, -0.9f)), Vector3(1.5f, -0.75f, 0)) << "cut toward zero";
    EXPECT_EQ(Adventure::AdventureUtils::GridToWorld(0, 0), Vector3(0, -0.15f, 0));

    const int id = NationalWarMapUtil::GetOrnamentInstanceId(3, 5);
    // The ornament id sits above the low 16 bits and the grid index inside them, so both can be
    // taken out of the one number 196613 again.
    EXPECT_EQ(id, 3 * 65536 + 5);
    EXPECT_EQ(NationalWarMapUtil::GetOrnamentGridIdx(id), 5);
    EXPECT_EQ(NationalWarMapUtil::GetOrnamentIdByInstanceId(id), 3);
}

TEST(MapGridTest, AtlasesFindAResourceByItsFirstEntryAndMissOnOthers) {
    NationalWar::NationalWarTerrainResInfo atlas;
    atlas.TextureDict({{7, {0.25f, 0.5f}}, {9, {0.75f, 0.5f}}});
    EXPECT_EQ(atlas.GetTextureUvByResId(9), Vector2(0.75f, 0.5f));
    EXPECT_EQ(atlas.GetTextureUvByResId(8), Vector2(0, 0));
    // The size is checked after the miss on 8: a lookup that inserted a default entry would leave
    // three.
    EXPECT_EQ(atlas.TextureDict().size(), 2u);
}

// Adds nothing to the fixture; it gives the tile test a suite of its own with the map camera.
class MapTileTest : public SlgTerrain::MapDrawTest {};

TEST_F(MapTileTest, TilesTakeTheirAtlasRegionAndTheOutlineIsStrokedAtItsEdge) {
    auto tile = NationalWar::NationalWarMapRuntime::CreateNormalGrid(1, 0, 0.5f, 0.5f, 0.2f, 0.1f, nullptr);
    EXPECT_EQ(tile->GetTransform().LocalPosition(), Vector3(1.5f, -0.75f, 0));
    const auto uv = tile->Get<Engine::MeshFilter>()->SharedMesh()->Uv();
    // The region is centred on (0.5, 0.5) and measures 0.2 by 0.1, so the corners lie 0.1 sideways
    // and 0.05 up or down, in the order top, right, bottom, left.
    EXPECT_EQ(uv, (std::vector<Vector2>{{0.5f, 0.55f}, {0.6f, 0.5f}, {0.5f, 0.45f}, {0.4f, 0.5f}}));
    auto water = NationalWar::NationalWarMapRuntime::CreateWaterGrid(4, 6, nullptr);
    // Red and green carry the grid coordinates 4 and 6, so vertex colours must not be clamped to
    // 1.
    EXPECT_EQ(water->Get<Engine::MeshFilter>()->SharedMesh()->Colors()[3], Engine::Color(4, 6, 3, 3));
    auto adventure = Adventure::AdventureMapRuntime::CreateNormalGrid(0, 0, 0.5f, 0.5f, 0.2f, 0.4f, 0.1f, nullptr);
    EXPECT_EQ(adventure->Get<Engine::MeshFilter>()->SharedMesh()->Uv()[1], Vector2(0.6f, 0.55f));
    auto line = NationalWar::NationalWarMapRuntime::CreateMarchLine(nullptr);
    NationalWar::NationalWarMapRuntime::ChangeMarchLinePos(*line, 0, 0, 3, 4, 1, 0);
    EXPECT_EQ(line->GetTransform().LocalScale(), Vector3(1, 5, 1));
    // The quad is one unit long about its middle, so local y = 0.5 is the far end. From (0, 0) to
    // (3, 4) the length is 5, which is the y scale.
    const Vector3 end = line->GetTransform().TransformPoint(Vector3(0, 0.5f, 0));
    EXPECT_NEAR(end.x, 3, 1e-4f);
    EXPECT_NEAR(end.y, 4, 1e-4f) << "the quad spans start to end";

    // The camera looks along +z at the x/y plane, where these maps lie.
    auto& view = mCamera->Owner()->GetTransform();
    view.Position(Vector3(0, 0, -10));
    view.Rotation(Engine::Quaternion::Identity());
    mCamera->OrthographicSize(1);
    auto highlight = std::make_shared<Engine::SceneObject>("highlight")->Add<NationalWar::NationalWarHighlightGrid>();
    highlight->fillColor = Engine::Color(0, 0, 1, 1);
    highlight->strokeColor = Engine::Color(1, 0, 0, 1);
    highlight->size = 0.2f;
    Engine::FrameLoop::RunFrame(0.02);
    Engine::FrameLoop::RunFrame(0.02);
    // Ground samples the x/z plane, but these maps lie in x/y, so the point is projected here with
    // z = 0.
    auto at = [&](float aX, float aY) {
        const Vector3 p = mCamera->WorldToScreenPoint(Vector3(aX, aY, 0));
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    ExpectColor(at(0, 0), Engine::Color(0, 0, 1, 1), "fill in the middle");
    // The right corner is at x = 1.5, so this point is 0.1 short of it. Limits are used instead of
    // an exact colour to leave room for blending at the edge.
    const Engine::Color edge = at(1.4f, 0);
    EXPECT_GT(edge.r, 0.75f) << "stroke near the right corner";
    EXPECT_LT(edge.b, 0.25f);
    // The diamond ends at y = 0.75, while the view reaches 1, so this pixel shows the camera's
    // background.
    ExpectColor(at(0, 0.9f), Engine::Color::Black(), "outside");
}

}  // namespace
}  // namespace Quorvalin::Game
