// A still camera costs the map's update no scan, no refill and no allocation: counted by a replaced
// operator new.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TerrainFixture.h"
#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/TerrainMgr.h"
#include "host/map/terrain/TerrainRender.h"

namespace Quorvalin::SlgTerrain {
namespace {

class StillMapTest : public TerrainTest {};

TEST_F(StillMapTest, StillCameraUpdatesScanNothingAndAllocateNothing) {
    UseTerrainPipeline();
    MapLayout layout;
    layout.cols = 8;
    layout.rows = 8;
    WriteMap(layout);
    WritePicture("Obj/tree.png", Engine::Color(0, 0.6f, 0, 1));
    auto camera = MapCamera(40, 40, 12, 45);
    TerrainSetting setting;
    setting.SceneDataDir = kDir;
    auto manager = std::make_shared<TerrainMgr>();
    ASSERT_TRUE(manager->Init(setting, camera, mLoader));
    TerrainMgr::instance = manager;
    std::map<int, std::vector<int>> grids;
    for (int key = 0; key < 80 * 80; key += 3) grids[key] = {1};
    manager->SceneObjMgr()->InitConf({{1, "Obj/tree.png", {0.5f, 0}, {2, 3}, {0, 0, 1, 1}}}, {grids}, {100});
    auto step = [&](int aFrames) {
        for (int i = 0; i < aFrames; ++i) {
            manager->Update();
            Frames(1);
        }
    };
    step(10);  // the first view, the splat target, pools and tables find their size
    ASSERT_GT(manager->SceneObjMgr()->ObjectCount(), 100);
    const int scans = manager->Render()->ScanCount();
    const int blends = manager->Render()->RenderToRTCount();
    const int collects = manager->SceneObjMgr()->CollectCount();
    long updates = 0;
    for (int i = 0; i < 30; ++i) {
        {
            Engine::Testing::ThreadAllocationScope counting;
            manager->Update();
            updates += counting.Count();
        }
        Frames(1);
    }
    long allocations = updates;
    EXPECT_EQ(manager->Render()->ScanCount(), scans);
    EXPECT_EQ(manager->Render()->RenderToRTCount(), blends);
    EXPECT_EQ(manager->SceneObjMgr()->CollectCount(), collects);
    EXPECT_GT(manager->Render()->LastDrawCalls(), 0);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
