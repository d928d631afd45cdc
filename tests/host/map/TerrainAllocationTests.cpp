// A still camera costs the map no scan, no refill and no allocation, in its update and in the frame that
// draws the terrain, the scene objects, the march lines and the roads: counted by a replaced operator new.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TerrainFixture.h"
#include "host/map/lines/MarchLineMgr.h"
#include "host/map/lines/RoadRenderMgr.h"
#include "host/map/lines/RoadRenderObjFeature.h"
#include "host/map/lines/SlgMarchLineRenderFeature.h"
#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/ServerTimeGetter.h"
#include "host/map/terrain/TerrainMgr.h"
#include "host/map/terrain/TerrainRender.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderPipelineAsset.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class StillMapTest : public TerrainTest {
protected:
    // Both instances are static and outlive a test, so they are dropped here, before the base
    // fixture is taken down, and the next test starts without them.
    void TearDown() override {
        TerrainMgr::instance = nullptr;
        RoadRender::RoadRenderMgr::instance = nullptr;
        TerrainTest::TearDown();
    }

    // An 8 x 8-cell map of 80 x 80 grids seen from above its middle, with trees on every third grid,
    // `aLines` march lines scattered over it and 2,000 road cells.
    void Start(int aLines) {
        UseTerrainPipeline();
        mPipeline->AddFeature(std::make_shared<SlgMarchLineRenderFeature>());
        mPipeline->AddFeature(std::make_shared<RoadRender::RoadRenderObjFeature>());
        MapLayout layout;
        layout.cols = 8;
        layout.rows = 8;
        WriteMap(layout);
        WritePicture("Obj/tree.png", Engine::Color(0, 0.6f, 0, 1));
        ServerTimeGetter::instance()->SyncTime(1000);
        TerrainSetting setting;
        setting.SceneDataDir = kDir;
        manager = std::make_shared<TerrainMgr>();
        ASSERT_TRUE(manager->Init(setting, MapCamera(40, 40, 12, 45), mLoader));
        TerrainMgr::instance = manager;
        std::map<int, std::vector<int>> grids;
        // Keys are x + z * 80. As 80 is not a multiple of 3, the trees shift from row to row
        // instead of standing in columns.
        for (int key = 0; key < 80 * 80; key += 3) grids[key] = {1};
        manager->SceneObjMgr()->InitConf({{1, "Obj/tree.png", {0.5f, 0}, {2, 3}, {0, 0, 1, 1}}}, {grids}, {100});
        for (int i = 0; i < aLines; ++i) {
            // x stays within 0 to 79 and z within 0 to 79.2, inside the map. The periods 317 and
            // 331 are prime, so a pair repeats only after 104,927 lines, and 100,000 lines all
            // start at different points. Each line runs to its mirror image across the map's
            // diagonal.
            const float x = static_cast<float>(i % 317) * 0.25f;
            const float z = static_cast<float>(i % 331) * 0.24f;
            manager->MarchLineMgr()->AddMarchLine(int64_t{i}, Vector2(x, z), Vector2(z, x), Vector3(1, 0, 0), 0, 1000,
                                                  1100, 0);
        }
        roads = std::make_shared<RoadRender::RoadRenderMgr>();
        roads->Init(nullptr, true);
        ASSERT_TRUE(roads->InitRoadConfText(R"({"Arr": [{"Tid": 1, "Rect": {"x": 0, "y": 0, "z": 1, "w": 1}}]})"));
        // Rows of 40 cells, 2 units apart in x and 1 in z, so x reaches 78 and z reaches 49. The
        // 2000 cells are more than one road batch of 1023 can take.
        for (int id = 0; id < 2000; ++id)
            roads->RoadCellInfoSet(id, 1, Vector3(static_cast<float>(id % 40) * 2, 0.02f, static_cast<float>(id / 40)),
                                   Vector3(0, 0, 0), Vector3(1, 1, 1));
        roads->RoadInfoSetEnd();
        RoadRender::RoadRenderMgr::instance = roads;
    }
    // Updates before drawing, the same order as the measured loop, so that the warm-up passes
    // through the same code.
    void Step(int aFrames) {
        for (int i = 0; i < aFrames; ++i) {
            manager->Update();
            Frames(1);
        }
    }

    std::shared_ptr<TerrainMgr> manager;
    std::shared_ptr<RoadRender::RoadRenderMgr> roads;
};

TEST_F(StillMapTest, StillCameraScansRefillsAndAllocatesNothingWithManyMarchLinesAsWithNone) {
    // Run without lines and then with 100,000, so that a cost which grows with the number of lines
    // shows up against the empty case.
    for (int lines : {0, 100000}) {
        SCOPED_TRACE(std::to_string(lines) + " march lines");
        Start(lines);
        // The first view, the splat target, pools and tables find their size.
        Step(10);
        // An empty view would allocate nothing either; these checks make sure that there is
        // something to draw before zero is taken as a result.
        ASSERT_GT(manager->SceneObjMgr()->ObjectCount(), 100);
        if (lines > 0) {
            ASSERT_GT(manager->MarchLineMgr()->VisibleLineCount(), 100);
        }
        // Taken after the warm-up. The counters run on from the start, so what is compared later
        // is that they stand still.
        const int scans = manager->Render()->ScanCount();
        const int blends = manager->Render()->RenderToRTCount();
        const int collects = manager->SceneObjMgr()->CollectCount();
        const int fills = manager->MarchLineMgr()->FillCount();
        long updates = 0;
        long frames = 0;
        for (int i = 0; i < 30; ++i) {
            {
                // The inner block ends this scope before the next one opens, which keeps the
                // update's allocations apart from the frame's.
                Engine::Testing::ThreadAllocationScope counting;
                manager->Update();
                updates += counting.Count();
            }
            Engine::Testing::ThreadAllocationScope counting;
            Frames(1);
            // Only sums are kept inside the loop. The expectations come after it, so what the test
            // framework allocates for them is not counted.
            frames += counting.Count();
        }
        EXPECT_EQ(manager->Render()->ScanCount(), scans);
        EXPECT_EQ(manager->Render()->RenderToRTCount(), blends);
        EXPECT_EQ(manager->SceneObjMgr()->CollectCount(), collects);
        EXPECT_EQ(manager->MarchLineMgr()->FillCount(), fills);
        EXPECT_GE(Engine::Graphics::LastFrameStats().drawCalls, 4) << "terrain, trees, lines and roads are drawn";
        EXPECT_EQ(updates, 0) << "the map's update";
        EXPECT_EQ(frames, 0) << "the frame that draws it";
        // The second round calls Start again, so the first map is unhooked from the static
        // instances before it is destroyed.
        TerrainMgr::instance = nullptr;
        RoadRender::RoadRenderMgr::instance = nullptr;
        manager->Destroy();
    }
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
