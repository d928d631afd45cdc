// Map objects: grid snapping, dragging inside the bounds and the safe area, edge scrolling, scaling.
#include "MapFixture.h"
#include "host/map/control/MapObjectDragCtrl.h"
#include "host/map/control/MapObjectMoveCtrl.h"
#include "host/map/control/MapObjectPlacement.h"
#include "host/map/control/SlgScaleMapObject.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Engine::Vector3;

TEST(MapObjectPlacementTest, SnapPutsThePivotOneGridBelowTheNearestLineWithHalvesToEven) {
    // The result is (round(coord / grid) - 1) * grid. Halves go to the even line: 7.5 rounds to 8
    // and gives 7, 6.5 rounds to 6 and gives 5. On a grid of 2, 7.4 is 3.7 grids, which rounds to
    // 4 and gives 3 * 2 = 6.
    const struct {
        float coord, grid, placed;
    } cases[] = {{7.5f, 1, 7}, {6.5f, 1, 5}, {2.5f, 1, 1}, {3.5f, 1, 3}, {-2.5f, 1, -3}, {7.4f, 2, 6}, {0, 1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapObjectPlacement::Snap(c.coord, c.grid), c.placed) << c.coord << " on " << c.grid;
    }
    // From 2 to 2 there is no width to divide by, so the result is 0 instead of an infinity.
    EXPECT_EQ(MapObjectPlacement::unmapping(3, 2, 2), 0) << "an empty range";
    // Each component goes from the range 0 to 1 into -1 to 1, so 0.5 lands on 0.
    EXPECT_EQ(MapObjectPlacement::mappingVector3(Vector3(0, 0.5f, 1), -1, 1), Vector3(-1, 0, 1));
}

class MapObjectLayoutTest : public MapDrawTest {};

TEST_F(MapObjectLayoutTest, DragAndMoveTakeTheGridAndBoundsOfTheCurrentTerrain) {
    auto terrain = std::make_shared<TerrainMgr>();
    terrain->TerrainInfo = std::make_shared<WholeTerrainInfo>();
    terrain->TerrainInfo->BoundMin = Vector3(-20, 0, 10);
    terrain->TerrainInfo->BoundMax = Vector3(60, 0, 90);
    // A cell of 8 units split into 4 grids makes the grid size of 2 expected below.
    terrain->TerrainInfo->TerrainCellSize = 8;
    terrain->TerrainInfo->TerrainGridNum = 4;
    terrain->Setting.TerrainY = 1.5f;
    TerrainMgr::instance = terrain;
    auto building = std::make_shared<Engine::SceneObject>("building");
    auto drag = MapObjectDragCtrl::AddTo(*building);
    auto move = building->Add<MapObjectMoveCtrl>();
    // The instance is cleared before the values are checked, so both controls must have copied the
    // layout while they were being added. It also keeps this terrain out of the next object and of
    // later tests.
    TerrainMgr::instance = nullptr;
    EXPECT_EQ(drag->gridSize, 2);
    EXPECT_EQ(drag->mapBoundMin, Vector3(-20, 0, 10));
    EXPECT_EQ(drag->mapBoundMax, Vector3(60, 0, 90));
    EXPECT_EQ(drag->terrainY, 1.5f);
    EXPECT_EQ(move->gridSize, 2);
    EXPECT_EQ(move->mapBoundMax, Vector3(60, 0, 90));
    EXPECT_EQ(move->terrainY, 1.5f);

    auto loose = std::make_shared<Engine::SceneObject>("loose");
    EXPECT_EQ(MapObjectDragCtrl::AddTo(*loose)->gridSize, 1) << "without a terrain the defaults stay";
}

// Holds one draggable object under the map camera, with bounds of 50 units on both sides of the
// origin, and records the points passed to OnDragObject.
class MapObjectTest : public MapDrawTest {
protected:
    void SetUp() override {
        MapDrawTest::SetUp();
        mObject = std::make_shared<Engine::SceneObject>("barracks");
        mDrag = MapObjectDragCtrl::AddTo(*mObject);
        mDrag->mainCamera = mCamera;
        mDrag->mapBoundMin = Vector3(-50, 0, -50);
        mDrag->mapBoundMax = Vector3(50, 0, 50);
        mDrag->isDragEnabled = true;
        mDrag->OnDragObject.Add([this](Vector3 p) { mReported.push_back(p); });
        Engine::FrameLoop::RunFrame(0.02);
        Engine::FrameLoop::RunFrame(0.02);
    }
    // Turns a ground point into the pointer position a drag would deliver; the depth is dropped.
    Vector3 Screen(float aX, float aZ) const {
        Vector3 p = mCamera->WorldToScreenPoint(Vector3(aX, 0, aZ));
        return Vector3(p.x, p.y, 0);
    }
    Vector3 CameraAt() const { return mCamera->Owner()->GetTransform().Position(); }

    std::shared_ptr<Engine::SceneObject> mObject;
    std::shared_ptr<MapObjectDragCtrl> mDrag;
    std::vector<Vector3> mReported;
};

TEST_F(MapObjectTest, ADragPlacesTheObjectOnTheGridAndReportsTheGroundPoint) {
    EXPECT_EQ(MapObjectDragCtrl::AddTo(*mObject), mDrag) << "one a scene object";
    // Both coordinates round to 2 and then go one grid down, so the object lands on (1, 0, 1). The
    // callback gets the ground point before snapping, which is why the two differ.
    mDrag->UpdateSceneObjectPos(Screen(2.3f, 1.6f));
    EXPECT_EQ(mObject->GetTransform().Position(), Vector3(1, 0, 1));
    ASSERT_EQ(mReported.size(), 1u);
    EXPECT_NEAR(mReported[0].x, 2.3f, 0.15f);
    EXPECT_NEAR(mReported[0].z, 1.6f, 0.15f);
    EXPECT_EQ(CameraAt(), Vector3(0, 10, 0)) << "inside the safe area the camera stays";
}

TEST_F(MapObjectTest, OutsideTheBoundsLessTheMarginNothingMoves) {
    // Bounds of 50 less a margin of 47 leave 3 units around the origin: x = 4 is refused as a
    // whole, with no move, scroll or report, while x = 2.2 passes.
    mDrag->SetRangeSafeSize(Engine::Vector2(47, 47));
    mDrag->UpdateSceneObjectPos(Screen(4, 0));
    EXPECT_EQ(mObject->GetTransform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(CameraAt(), Vector3(0, 10, 0));
    EXPECT_TRUE(mReported.empty());
    mDrag->UpdateSceneObjectPos(Screen(2.2f, 0));
    EXPECT_EQ(mReported.size(), 1u) << "inside the margin";
}

TEST_F(MapObjectTest, NearTheEdgeTheCameraScrollsAndTheObjectIsPulledBackIntoTheSafeArea) {
    // At the left edge the snapped place (one grid further left) would leave the safe area.
    const Vector3 edge(1, kHeight / 2.0f, 0);
    // The pointer is one pixel from the left border at half height, so the scroll runs almost
    // purely along -x.
    mDrag->UpdateSceneObjectPos(edge);
    EXPECT_NEAR(CameraAt().x, -1.5f * 0.99f, 0.05f) << "dragSpeed along the direction to the pointer";
    ASSERT_EQ(mReported.size(), 1u);
    // The viewport point is taken after the drag, through the camera that has already scrolled.
    // Pulling the point back with the old view would miss 0.1 by the distance scrolled.
    const Vector3 viewport = mCamera->WorldToViewportPoint(mReported[0]);
    EXPECT_NEAR(viewport.x, 0.1f, 0.01f) << "pulled back onto the safe area's edge of the moved view";
    // The object is snapped from the pulled back point, not from the pointer.
    EXPECT_EQ(mObject->GetTransform().Position().x, MapObjectPlacement::Snap(mReported[0].x, 1));
}

TEST_F(MapObjectTest, TheScalersFollowTheCameraSizePastTheThresholdAndDifferBelowIt) {
    auto terrainCopy = mObject->Add<SlgScaleMapObject>();
    auto other = std::make_shared<Engine::SceneObject>("flag");
    // The leading :: picks the class of the global namespace; without it the name would find the
    // SlgTerrain one used above.
    auto globalCopy = other->Add<::SlgScaleMapObject>();
    terrainCopy->camera = mCamera;
    globalCopy->camera = mCamera;
    // Past the threshold both scales are size / 20, so 40 gives 2 and 30 gives 1.5. Below it the
    // terrain scaler returns to 1, while the global one keeps its last value. The order of the
    // steps matters for that: 20 keeps the 2 from 40, and 10 keeps the 1.5 from 30.
    const struct {
        float size, terrainScale, globalScale;
    } steps[] = {{40, 2, 2}, {20, 1, 2}, {30, 1.5f, 1.5f}, {10, 1, 1.5f}};
    for (const auto& s : steps) {
        mCamera->OrthographicSize(s.size);
        // The scalers read the camera size during a frame, so one has to run between the change
        // and the check.
        Engine::FrameLoop::RunFrame(0.02);
        EXPECT_FLOAT_EQ(mObject->GetTransform().LocalScale().x, s.terrainScale) << "size " << s.size;
        EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, s.globalScale) << "size " << s.size;
    }
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
