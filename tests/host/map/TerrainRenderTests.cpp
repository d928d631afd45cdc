/*
 * Checks how the terrain manager chooses, blends, caches and frees what a camera sees. Start
 * writes a map and creates a manager for it, and the tests then drive that manager by hand with
 * Update, followed by Draw or a whole frame. Much depends on the rhythm of updates: the first one
 * after a change of view scans the cells and leaves the blend to go straight to the frame, while
 * the next one with a still camera fills the splat target, which is reused from then on. Results
 * are read from pixels, from the manager's counters and from the loader's record.
 */
#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "host/map/terrain/MeshSetup.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TerrainMgr.h"
#include "host/map/terrain/TerrainMgrComponent.h"
#include "host/map/terrain/TerrainRender.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

class TerrainRenderTest : public TerrainTest {
protected:
    // The setting is taken by value because its SceneDataDir is overwritten here. Init is checked
    // with EXPECT, since ASSERT cannot be used in a function that returns a value. Calling Start
    // again in one test rewrites the map and replaces the current manager.
    std::shared_ptr<TerrainMgr> Start(const MapLayout& aLayout, float aX, float aZ, float aSize, float aTurn = 0,
                                      TerrainSetting setting = {}) {
        WriteMap(aLayout);
        camera = MapCamera(aX, aZ, aSize, aTurn);
        setting.SceneDataDir = kDir;
        auto manager = std::make_shared<TerrainMgr>();
        EXPECT_TRUE(manager->Init(setting, camera, mLoader));
        TerrainMgr::instance = manager;
        return manager;
    }
    // Kept so that tests can move or zoom the view after Start.
    std::shared_ptr<Engine::Camera> camera;
};

// Layer 0 is (200, 40, 40), layer 1 (40, 200, 40); the left half of each control map weights
// layer 0, the right half layer 1.
TEST_F(TerrainRenderTest, SplatWeightsPickTheLayersAndTheCachedPictureMatchesTheDirectOne) {
    UseTerrainPipeline();
    MapLayout layout;
    layout.cols = 1;
    layout.rows = 1;
    auto manager = Start(layout, 5, 5, 3);
    // Marks and boundary lines would be drawn over the layers, and the checks below expect plain
    // layer colours.
    manager->Render()->EnableGridMark(false);
    manager->Render()->EnableShowGridBoundry(false);
    manager->Update();
    Frames(1);  // the view changed: blended straight into the frame
    EXPECT_FALSE(manager->Render()->SplatRTAVL());
    // Copied now because the next frame draws over the screen.
    auto direct = Engine::GraphicsDevice::ReadScreenPixels();
    // The view is centred on x = 5 at 8 pixels a unit, with its middle at pixel 32. Pixel 8 is
    // therefore x = 5 - 24 / 8 = 2, in the left half, and pixel 56 is x = 8, in the right half.
    ExpectColor(Pixel(8, 24), Engine::Color(200 / 255.0f, 40 / 255.0f, 40 / 255.0f), "layer 0");
    ExpectColor(Pixel(56, 24), Engine::Color(40 / 255.0f, 200 / 255.0f, 40 / 255.0f), "layer 1");
    // Pixel 32 sits on the seam at x = 5, where filtering mixes both layers. Only a lower limit is
    // checked, as the exact mix depends on sampling.
    Engine::Color middle = Pixel(32, 24);
    EXPECT_GT(middle.r, 50 / 255.0f);
    EXPECT_GT(middle.g, 50 / 255.0f);

    manager->Update();
    Frames(1);  // still: blended once into the splat target and applied from it
    EXPECT_TRUE(manager->Render()->SplatRTAVL());
    EXPECT_EQ(manager->Render()->RenderToRTCount(), 1);
    auto cached = Engine::GraphicsDevice::ReadScreenPixels();
    ASSERT_EQ(direct.size(), cached.size());
    int differing = 0;
    // Steps over RGBA pixels and leaves alpha out. A channel counts as different only when it is
    // off by more than 2 of 255, which allows for rounding on the way through the target.
    for (size_t i = 0; i < direct.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) differing += std::abs(int(direct[i + c]) - int(cached[i + c])) > 2;
    EXPECT_EQ(differing, 0);
}

// A cell of 10 x 10 grids seen from above its middle, 8 pixels a grid: grid (7, 6), on layer 1, is
// marked blue.
TEST_F(TerrainRenderTest, AMarkedGridShowsItsColourOnTheTerrainAndOnlyThere) {
    UseTerrainPipeline();
    MapLayout layout;
    layout.cols = 1;
    layout.rows = 1;
    TerrainSetting setting;
    setting.GridMarkColorArr = {{0, 0, 0, 0}, {0, 0, 1, 1}};
    setting.GridMarkCenterAlpha0 = 1;  // the whole grid, not only its edge
    auto manager = Start(layout, 5, 5, 3, 0, setting);
    manager->Render()->EnableShowGridBoundry(false);
    manager->GridMark()->MarkGrid(7, 6, 1, 1, 1 | (1u << 16));
    manager->Update();
    Frames(1);
    const Engine::Color green(40 / 255.0f, 200 / 255.0f, 40 / 255.0f);
    // Marking alone changes nothing on screen: the grid keeps its layer colour until UploadToGPU.
    ExpectColor(Pixel(52, 36), green, "marked, but not uploaded yet");
    manager->GridMark()->UploadToGPU();
    // The camera has not moved, so the redraw has to be asked for. Without it the next update
    // would treat the view as still.
    manager->ForceUpdateRT();
    manager->Update();
    Frames(1);
    // Pixel (52, 36) is x = 5 + 20 / 8 = 7.5 and z = 5 + 12 / 8 = 6.5, inside grid (7, 6). Pixel
    // (60, 36) falls in grid (8, 6) and pixel (52, 28) in grid (7, 5).
    ExpectColor(Pixel(52, 36), Engine::Color(0, 0, 1), "the marked grid");
    ExpectColor(Pixel(60, 36), green, "the grid beside it");
    ExpectColor(Pixel(52, 28), green, "the grid below it");
    ExpectColor(Pixel(8, 36), Engine::Color(200 / 255.0f, 40 / 255.0f, 40 / 255.0f), "an unmarked grid of layer 0");
    // A second update without a change moves the blend into the splat target, so this checks that
    // the mark survives the cached path too.
    manager->Update();
    Frames(1);
    ASSERT_TRUE(manager->Render()->SplatRTAVL());
    ExpectColor(Pixel(52, 36), Engine::Color(0, 0, 1), "applied from the splat target");
}

TEST_F(TerrainRenderTest, BatchesHoldAtMost1023Cells) {
    const struct {
        int cols;
        std::vector<int> blend;
        std::vector<int> apply;
        bool uploaded;
    } cases[] = {
        {50, {1023, 1023, 454}, {1023, 1023, 454}, false},
        {20, {400}, {400}, true},
    };
    for (const auto& c : cases) {
        MapLayout layout;
        layout.cols = c.cols;
        layout.rows = c.cols;
        // One shared control map spares writing files for up to 2500 cells.
        layout.sharedName = "one";
        layout.cellSize = 1;
        layout.gridNum = 1;
        // The camera stands over the middle of the map. Its half height is twice the map's side,
        // 100 for 50 cells, so the whole map is in view and the visible count is known.
        auto manager = Start(layout, c.cols / 2.0f, c.cols / 2.0f, c.cols * 2.0f);
        manager->Update();
        ASSERT_EQ(manager->Render()->VisibleCellCount(), c.cols * c.cols);
        manager->Draw(nullptr, false);
        // The sizes belong to the latest Draw, so they are read here, before the second Draw
        // replaces them.
        EXPECT_EQ(manager->Render()->LastBatchSizes(), c.blend);
        manager->Update();  // still: the splat target is made
        manager->Draw(nullptr, false);
        EXPECT_EQ(manager->Render()->LastBatchSizes(), c.apply);
        EXPECT_EQ(manager->Render()->AllInstanceDataAVL(), c.uploaded);
        Frames(1);
        EXPECT_EQ(ErrorsContaining("1023"), 0);
    }
}

// Of the five updates the first scans, the second blends into the target and the other three do
// neither.
TEST_F(TerrainRenderTest, StillCameraScansAndBlendsNoMore) {
    auto manager = Start({}, 10, 10, 4, 45);
    for (int i = 0; i < 5; ++i) manager->Update();
    EXPECT_EQ(manager->Render()->ScanCount(), 1);
    EXPECT_EQ(manager->Render()->RenderToRTCount(), 1);
    // Near 10 a float's steps are about 0.00000095, so this shift really changes the stored
    // position by one step. It must still count as standing still.
    camera->GetTransform()->Position(camera->GetTransform()->Position() + Engine::Vector3{0.000001f, 0, 0});
    manager->Update();
    EXPECT_EQ(manager->Render()->ScanCount(), 1);
    // A forced update scans again even though the view is the same, taking the count from 1 to 2.
    manager->ForceUpdateRT();
    manager->Update();
    EXPECT_EQ(manager->Render()->ScanCount(), 2);
    // Zooming alone, without any movement, also has to trigger a scan.
    camera->OrthographicSize(5);
    manager->Update();
    EXPECT_EQ(manager->Render()->ScanCount(), 3);
}

TEST_F(TerrainRenderTest, MipLevelIsClampedToTheControlMaps) {
    // Three levels exist, 0 to 2, so -1 must end at 0 and 9 at 2.
    const std::pair<int, std::string> cases[] = {{-1, "_0.bytes"}, {9, "_2.bytes"}};
    for (const auto& [level, file] : cases) {
        MapLayout layout;
        layout.mipLevels = 3;
        layout.texSize = 8;
        auto manager = Start(layout, 10, 10, 4);
        // Forgets the reads made by Init, such as the index, so that only those of the update and
        // draw below are counted.
        mLoader->reads.clear();
        manager->Render()->MipLevel(level);
        manager->Update();
        manager->Draw(nullptr, false);
        int reads = 0, others = 0;
        // Sorts each read by whether its key ends in the expected suffix. The size test comes
        // first because the unsigned subtraction would wrap for a key shorter than the suffix. The
        // conditional picks the counter that n is added to.
        for (const auto& [key, n] : mLoader->reads)
            (key.size() > file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0 ? reads
                                                                                                       : others) += n;
        EXPECT_GT(reads, 0) << level;
        // Four cells use the same two pictures, so each picture is read once. A read of another
        // mip level would also land here and raise the count.
        EXPECT_EQ(others, 2) << level;  // the two layer pictures
        manager->Destroy();
    }
}

// Cells have names of their own here, so each brings its own control maps. The camera crosses the
// map along its diagonal and ends where it began, which makes the counts before and after
// comparable.
TEST_F(TerrainRenderTest, PanningAcrossTheMapAndBackThenGCReturnsTextures) {
    MapLayout layout;
    layout.cols = 12;
    layout.rows = 12;
    auto manager = Start(layout, 15, 15, 6, 45);
    manager->Update();
    manager->Draw(nullptr, false);
    manager->Update();  // still: the splat target is made
    manager->Draw(nullptr, false);
    // The baseline is taken after a collection, so it holds only what the starting view keeps in
    // use.
    manager->GC();
    const int64_t baseGpu = Engine::Texture::TotalGpuMemory();
    const int baseHeld = mLoader->held;
    const int baseMaps = manager->SplatHandler()->ControlTextureCount();
    int widest = 0;
    for (float p = 15; p <= 105; p += 5) {
        camera->GetTransform()->Position({p, 50, p});
        manager->Update();
        manager->Draw(nullptr, false);
        widest = std::max(widest, manager->SplatHandler()->ControlTextureCount());
    }
    for (float p = 105; p >= 15; p -= 5) {
        camera->GetTransform()->Position({p, 50, p});
        manager->Update();
        manager->Draw(nullptr, false);
    }
    // Guards against an empty check: the trip must really have piled up control textures, and
    // assets must still be held after the return, or the collection below would have nothing to
    // prove.
    EXPECT_GT(widest, 20);
    EXPECT_GT(mLoader->held, baseHeld);
    manager->GC();
    EXPECT_EQ(manager->SplatHandler()->ControlTextureCount(), baseMaps);
    EXPECT_EQ(mLoader->held, baseHeld);
    EXPECT_EQ(Engine::Texture::TotalGpuMemory(), baseGpu);
    // The next moving frame loads what it shows, not every cell shown since the start.
    camera->GetTransform()->Position({16, 50, 15});
    manager->Update();
    manager->Draw(nullptr, false);
    EXPECT_GT(manager->SplatHandler()->ControlTextureCount(), 0);
    EXPECT_LE(manager->SplatHandler()->ControlTextureCount(), manager->Render()->VisibleCellCount());
}

TEST_F(TerrainRenderTest, SplatTargetFollowsItsScaleAndBlockMeshKeepsItsLayout) {
    auto manager = Start({}, 10, 10, 4);
    camera->TargetTexture(std::make_shared<Engine::RenderTexture>(192, 108));
    manager->Render()->SplatRTScale(0.5f);
    int told = 0;
    // Matching the end of the line pins the number's format: 0.5, not 0.500000.
    for (const auto& m : Logged(Engine::LogType::Info)) told += m.text.ends_with("]set splatRT scale 0.5");
    EXPECT_EQ(told, 1) << "the scale as written in the settings";
    // Two updates are needed, because the first only notices the new view and the second makes the
    // target. Half of 192 x 108 is 96 x 54.
    manager->Update();
    manager->Update();
    auto target = manager->Render()->SplatRT();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 96);
    EXPECT_EQ(target->Height(), 54);
    manager->ForceUpdateRT();
    manager->Update();
    manager->Update();
    // Forcing an update at the same size must refill the existing target, not allocate another.
    EXPECT_EQ(manager->Render()->SplatRT(), target);
    bool before = manager->Render()->SplatRTAVL();
    // Setting the flag to the value it already has must not throw the cached picture away.
    manager->Render()->EnableGridMark(manager->Render()->EnableGridMark());
    EXPECT_EQ(manager->Render()->SplatRTAVL(), before);

    // The arguments count vertices, not quads, so a width of 1 spans no quad and gives null with a
    // warning.
    EXPECT_EQ(MeshSetup::BlockMesh(1, 5), nullptr);
    EXPECT_EQ(WarningsContaining("invalid param. width:1 height:5"), 1);
    auto mesh = MeshSetup::BlockMesh(3, 2);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 6);
    // Vertices 0 1 2 form the first row and 3 4 5 the second. Each of the two quads gives two
    // triangles, the first being 0 3 1 and 1 3 4.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));
}

TEST_F(TerrainRenderTest, GridCoordinatesAndScreenPicking) {
    MapLayout layout;
    layout.minX = -100;
    layout.minZ = -200;
    layout.cellSize = 20;
    layout.gridNum = 10;
    auto manager = Start(layout, -101, -199, 4);
    Engine::Vector3 origin = manager->GetGridOrigin(3, 4);
    Engine::Vector3 centre = manager->GetGridCenter(3, 4);
    // A grid is 20 / 10 = 2 units wide, so grid (3, 4) starts at x = -100 + 3 * 2 = -94 and z =
    // -200 + 4 * 2 = -192. Its centre lies 1 further on both axes.
    EXPECT_FLOAT_EQ(origin.x, -94);
    EXPECT_FLOAT_EQ(origin.z, -192);
    EXPECT_FLOAT_EQ(centre.x, -93);
    EXPECT_FLOAT_EQ(centre.z, -191);
    // The middle of the screen is the camera's own position, (-101, -199). In grids that is (-0.5,
    // 0.5), which must round down to (-1, 0). Cutting off the fraction would give 0 for x and
    // place a point outside the map in the first grid.
    Engine::Vector2 grid = manager->ScreenPosToGrid({32, 24, 0});
    EXPECT_EQ(grid.x, -1);
    EXPECT_EQ(grid.y, 0);
}

TEST_F(TerrainRenderTest, ComponentStartsTheManagerAndFailsWithoutData) {
    WriteMap({});
    auto cameraNow = MapCamera(10, 10, 4);
    auto object = std::make_shared<Engine::SceneObject>("terrain");
    // Set before the component's first frame, because the component is given no loader of its own.
    // It is static, so it is cleared again further down.
    TerrainMgrComponent::DefaultAssetLoader = mLoader;
    auto component = std::make_shared<TerrainMgrComponent>();
    component->Setting.SceneDataDir = kDir;
    object->AddComponentInstance(component);
    Frames(1);
    EXPECT_EQ(TerrainMgr::instance, component->terrainMgr());
    EXPECT_TRUE(component->terrainMgr()->Enabled());
    EXPECT_EQ(component->terrainMgr()->Render()->ScanCount(), 1);

    auto broken = std::make_shared<TerrainMgrComponent>();
    // No index exists under this folder, so starting fails and the component is expected to switch
    // itself off.
    broken->Setting.SceneDataDir = "Nowhere";
    std::make_shared<Engine::SceneObject>("broken")->AddComponentInstance(broken);
    Frames(1);
    EXPECT_FALSE(broken->Enabled());
    TerrainMgrComponent::DefaultAssetLoader = nullptr;
    object->DestroyImmediate();
    // Only the pointers are compared, so this also passes when both are null.
    EXPECT_EQ(TerrainMgr::instance, broken->terrainMgr());
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
