// The map's camera control in the running application, driven by a script and by mouse input
// pushed through SDL: a press on the UI does not pan the map, a press beside it does.
#include <cmath>

#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Game::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The map camera of the 45-degree view with its input and control, and a UI panel of the toolkit
// over the left half of the screen.
const char* const kMapAndPanel = R"JS(
const { Engine, Toolkit, Quorvalin } = host;
const S = Quorvalin.SlgTerrain;
const eye = new Engine.SceneObject('map camera');
eye.GetTransform().EulerAngles = new Engine.Vector3(45, 45, 0);
eye.GetTransform().Position = new Engine.Vector3(0, 20, 0);
const camera = eye.AddComponent(Engine.Camera);
camera.Orthographic = true;
camera.OrthographicSize = 5;
const input = new Engine.SceneObject('map input').AddComponent(S.InputControl);
global.control = new S.MoveControl45();
global.control.Init(new S.MoveControlSetting(), input, camera, new Engine.Rect(-100, -100, 200, 200), 0);
const panel = new Toolkit.GGraph();
panel.SetXY(0, 0);
panel.SetSize(320, 360);
panel.DrawRect(new Engine.Color(0.2, 0.3, 0.5, 1));
Toolkit.Stage.Instance.Root.AddChild(panel);
)JS";

class MapInputAppTest : public AppWindowTest {
protected:
    MapInputAppTest() : AppWindowTest(kWidth, kHeight) {}

    Engine::Vector3 CameraAt() const {
        auto eye = Engine::SceneObject::Find("map camera");
        return eye ? eye->GetTransform().Position() : Engine::Vector3();
    }
    /// Presses the left button at window pixel (x, y) (y down from the top), drags it 120 pixels to
    /// the right over a few frames and lets go.
    void Drag(int aX, int aY) {
        PushMouse(SDL_MOUSEMOTION, aX, aY);
        PushMouse(SDL_MOUSEBUTTONDOWN, aX, aY);
        Frames(2);
        for (int step = 1; step <= 4; ++step) {
            PushMouse(SDL_MOUSEMOTION, aX + step * 30, aY);
            Frames(1);
        }
        PushMouse(SDL_MOUSEBUTTONUP, aX + 120, aY);
        Frames(30);  // the fling that follows a fast drag ends
    }
};

TEST_F(MapInputAppTest, APressOnTheUiDoesNotPanTheMapAndAPressBesideItDoes) {
    GameStarting(kMapAndPanel);
    Launch();
    Frames(10);
    ASSERT_EQ(Count("started"), 1);
    ASSERT_FALSE(AnyError());
    const Engine::Vector3 start = CameraAt();
    ASSERT_EQ(start, Engine::Vector3(0, 20, 0));

    Drag(100, 180);  // on the panel
    EXPECT_EQ(CameraAt(), start) << "a drag that begins on the UI leaves the map alone";

    Drag(420, 180);  // beside it
    const Engine::Vector3 moved = CameraAt();
    EXPECT_GT(std::hypot(moved.x - start.x, moved.z - start.z), 1.0f) << "the same drag off the UI pans the map";
    EXPECT_FLOAT_EQ(moved.y, start.y) << "panning keeps the camera's height";
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
