/*
 * Drives the scene object manager with a camera that the tests place by hand, and checks which
 * level it picks, where pictures stand, when it collects again and how it draws. Make builds the
 * camera, the view rectangle and the manager; tests that need objects then pass InitConf the
 * picture templates, one grid table per level and the level bounds. Update collects what is in
 * view, and Draw submits it. Grid tables are keyed by x + z * 200, the width of the map, so grid
 * (10, 10) is 2010.
 */
#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/OrthogonalViewRect.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

class SceneObjTest : public TerrainTest {
protected:
    // The order matters: the rectangle is built on the camera, and the manager takes both. Calling
    // it again replaces all three members.
    void Make(float aX, float aZ, float aSize) {
        camera = MapCamera(aX, aZ, aSize, 45);
        rect = std::make_shared<OrthogonalViewRect>(camera, 0, 0, 200, 200, 0);
        objects = std::make_shared<SceneObjMgr>();
        objects->Init(camera, rect, 1, {0, 0}, 200, 200, mLoader);
    }
    std::shared_ptr<Engine::Camera> camera;
    std::shared_ptr<OrthogonalViewRect> rect;
    std::shared_ptr<SceneObjMgr> objects;
};

TEST_F(SceneObjTest, LevelsFollowTheCameraSize) {
    Make(10, 10, 1);
    // Sizes up to 100 give level 0, 120 and 150 give level 1, and 999 gives level 2. Past the last
    // bound the level falls back to 0 instead of staying at the highest.
    const std::pair<float, int> cases[] = {{50, 0}, {100, 0}, {120, 1}, {150, 1}, {999, 2}, {1500, 0}};
    for (auto [size, level] : cases) {
        camera->OrthographicSize(size);
        EXPECT_EQ(objects->GetLevel(), level) << size;
    }
}

TEST_F(SceneObjTest, ObjectsOfAGridStandOnItAndStepTowardsTheCamera) {
    WritePicture("Obj/tree.png", Engine::Color(0, 0.5f, 0, 1));
    Make(10, 10, 4);
    objects->InitConf({{7, "Obj/tree.png", {0.5f, 0}, {4, 6}, {0, 0, 1, 1}}}, {{{10 + 10 * 200, {7, 9, 7}}}}, {100});
    objects->Update();
    auto matrices = objects->GetMatrices("Obj/tree.png");
    ASSERT_EQ(matrices.size(), 2u);  // id 9 has no template
    Engine::Transform* t = camera->GetTransform();
    Engine::Vector3 dir = t->Forward() * -5.0f;
    // The pivot is at the bottom middle of a picture 6 high, so its centre is half the height, 3,
    // above the middle of the grid, measured along the camera's up and not the world's.
    Engine::Vector3 centre = Engine::Vector3{10.5f, 0, 10.5f} + t->Up() * 3.0f;
    for (size_t i = 0; i < 2; ++i) {
        // The factor scales a step of 5 units towards the camera: 5 for the first picture and 5.1
        // for the second, so two pictures on one grid do not share a depth.
        float d = i == 0 ? 1.0f : 1.02f;
        Engine::Vector3 expected = centre + dir * d;
        EXPECT_NEAR(matrices[i].m03, expected.x, 1e-3) << i;
        EXPECT_NEAR(matrices[i].m13, expected.y, 1e-3) << i;
        EXPECT_NEAR(matrices[i].m23, expected.z, 1e-3) << i;
    }
}

TEST_F(SceneObjTest, MovingAlongZCollectsAgainAsAlongX) {
    Make(20, 20, 4);
    std::map<int, std::vector<int>> grids;
    // Fills the whole column x = 20, so that objects are still in view after the long move along
    // z.
    for (int z = 0; z < 200; ++z) grids[20 + z * 200] = {1};
    WritePicture("Obj/rock.png", Engine::Color(0.5f, 0.5f, 0.5f, 1));
    objects->InitConf({{1, "Obj/rock.png", {0.5f, 0.5f}, {1, 1}, {0, 0, 1, 1}}}, {grids}, {100});
    objects->Update();
    int collected = objects->CollectCount();
    int before = objects->ObjectCount();
    // Movement adds up from the last collection, not from the last Update. The final step of 0.8
    // is shorter than the first one of 0.9, which did not collect, but with the 0.3 before it the
    // camera has moved 1.1.
    const struct {
        Engine::Vector3 move;
        bool collects;
    } steps[] = {
        {{0.9f, 0, 0}, false}, {{0, 0, 0.5f}, false}, {{0, 0, 5}, true}, {{0.3f, 0, 0}, false}, {{0.8f, 0, 0}, true}};
    Engine::Vector3 position = camera->GetTransform()->Position();
    for (const auto& step : steps) {
        position = position + step.move;
        camera->GetTransform()->Position(position);
        objects->Update();
        EXPECT_EQ(objects->CollectCount() > collected, step.collects) << step.move.z;
        collected = objects->CollectCount();
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(objects->ObjectCount(), 0);
}

TEST_F(SceneObjTest, MoreThan1023OfOneTextureAreDrawnInBatches) {
    Make(30, 30, 30);
    std::map<int, std::vector<int>> grids;
    for (int z = 0; z < 200; ++z)
        for (int x = 0; x < 200; ++x) grids[x + z * 200] = {1};
    WritePicture("Obj/grass.png", Engine::Color(0.2f, 0.8f, 0.2f, 1));
    objects->InitConf({{1, "Obj/grass.png", {0.5f, 0.5f}, {1, 1}, {0, 0, 1, 1}}}, {grids}, {100});
    objects->Update();
    int count = objects->ObjectCount();
    // More than two full batches of 1023, so at least three draw calls are needed.
    ASSERT_GT(count, 2046);
    objects->Draw(nullptr);
    // Division rounded up: 2046 objects need 2 calls and 2047 need 3.
    EXPECT_EQ(objects->LastDrawCalls(), (count + 1022) / 1023);
    Frames(1);
    EXPECT_EQ(ErrorsContaining("1023"), 0);
}

TEST_F(SceneObjTest, ANearerPictureHidesAFartherOneWhateverOrderTheyAreDrawnIn) {
    // Grid (10, 11) lies behind (10, 10) for a camera turned 45 degrees and tilted down; their
    // pictures overlap on the screen. Each order of the two textures is drawn in turn.
    WritePicture("Obj/a.png", Engine::Color(1, 0, 0, 1));
    WritePicture("Obj/b.png", Engine::Color(0, 0, 1, 1));
    for (bool nearIsFirst : {true, false}) {
        Make(10.5f, 10.5f, 4);
        camera->GetTransform()->EulerAngles({60, 45, 0});
        Engine::Vector3 ground{10.5f, 0, 10.5f};
        // Backs the camera off along its own view direction, so that the ground point stays in the
        // middle of the picture at the new angles.
        camera->GetTransform()->Position(ground - camera->GetTransform()->Forward() * 50.0f);
        std::string nearPicture = nearIsFirst ? "Obj/a.png" : "Obj/b.png";
        std::string farPicture = nearIsFirst ? "Obj/b.png" : "Obj/a.png";
        objects->InitConf(
            {{1, nearPicture, {0.5f, 0.5f}, {4, 4}, {0, 0, 1, 1}}, {2, farPicture, {0.5f, 0.5f}, {4, 4}, {0, 0, 1, 1}}},
            {{{10 + 10 * 200, {1}}, {10 + 11 * 200, {2}}}}, {100});
        objects->Update();
        ASSERT_EQ(objects->ObjectCount(), 2);
        objects->Draw(nullptr);
        Frames(1);
        Engine::Vector3 onScreen = camera->WorldToScreenPoint(ground);
        ExpectColor(Pixel(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y)),
                    nearIsFirst ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 0, 1, 1), nearPicture);
        // The next round makes a camera of its own; this one would otherwise stay in the scene
        // beside it.
        camera->Owner()->Destroy();
    }
}

// Three level bounds come with only two grid tables. The manager must then not even start a
// collection, although the camera stands over a grid that has an object.
TEST_F(SceneObjTest, InconsistentTablesCollectNothing) {
    Make(10, 10, 4);
    objects->InitConf({{1, "Obj/none.png", {0.5f, 0.5f}, {1, 1}, {0, 0, 1, 1}}}, {{{10 + 10 * 200, {1}}}, {}},
                      {100, 150, 1000});
    objects->Update();
    EXPECT_EQ(objects->ObjectCount(), 0);
    EXPECT_EQ(objects->CollectCount(), 0);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
