#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "host/map/terrain/TerrainMgrSimple.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

class TerrainMgrSimpleTest : public TerrainTest {};

// Cells of 10 seen by a camera of size 4 looking down: the view covers about one cell.
TEST_F(TerrainMgrSimpleTest, CellsLeaveAtTheSecondScanWithoutThem) {
    MapLayout layout;
    layout.cols = 10;
    layout.rows = 1;
    layout.sharedName = "cell";
    WriteMap(layout);
    std::string text = R"({"root": {"name": "cell"}})";
    WriteFile("Cells/cell.template", std::vector<uint8_t>(text.begin(), text.end()));
    auto camera = MapCamera(5, 5, 3);
    auto simple = std::make_shared<TerrainMgrSimple>();
    simple->Setting.SceneDataDir = kDir;
    simple->TerrainTemplateRoot = "Cells";
    simple->assetLoader = mLoader;
    simple->ViewCamera = camera;
    std::make_shared<Engine::SceneObject>("simple")->AddComponentInstance(simple);
    Frames(1);
    ASSERT_EQ(simple->CellCount(), 1);
    auto far = [&](float aX) {
        camera->GetTransform()->Position({aX, 50, 5});
        Frames(1);
    };
    far(55);  // scan 2: cells 0 and 1 out of view, kept
    EXPECT_NE(Engine::SceneObject::Find("simple/0_0"), nullptr);
    far(56);  // scan 3: gone
    EXPECT_EQ(Engine::SceneObject::Find("simple/0_0"), nullptr);
    far(5);
    far(55);
    far(5);  // seen in scans 1 and 3, not in 2: it stayed
    EXPECT_NE(Engine::SceneObject::Find("simple/0_0"), nullptr);
    Frames(1);
    EXPECT_EQ(mLoader->reads["Cells/cell.template"], 3);  // cell 0 twice, cell 5 once
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
