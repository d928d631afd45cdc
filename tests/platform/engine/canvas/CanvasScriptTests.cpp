// What scripts see of the canvas and the pointer system: a screen built from a script, clicked
// through pushed window events.
#include <SDL2/SDL.h>

#include "CanvasFixture.h"
#include "ScriptEngineSupport.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine {
namespace {

// Only the initialiser's side effect matters: the environment is registered before main runs the
// tests, and googletest owns and deletes it.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Testing::ScriptEngineShutdown);

class CanvasScriptTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        env = std::make_unique<ScriptEnvironment>(ScriptEnvironment::Options{std::make_shared<Testing::NoModules>()});
    }
    // Takes things down in the reverse order of SetUp: the script environment first, then a
    // garbage collection, and the canvas fixture last.
    void TearDown() override {
        env.reset();
        ScriptEnvironment::CollectGarbage();
        CanvasTest::TearDown();
    }
    // Calls share one environment, so a later call still sees `ok`, `Engine` and `global.log` from
    // the first.
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "screen.js"); }

    std::unique_ptr<ScriptEnvironment> env;
};

TEST_F(CanvasScriptTest, AScriptBuildsAScreenThatThePointerClicks) {
    Eval(R"JS(
const { Engine } = require('host');
const root = new Engine.SceneObject('canvas');
root.AddComponent(Engine.Canvas).SortingOrder = 3;
root.AddComponent(Engine.GraphicRaycaster);
new Engine.SceneObject('events').AddComponent(Engine.EventSystem);
const ok = new Engine.SceneObject('ok');
ok.GetTransform().SetParent(root.GetTransform(), false);
ok.AddComponent(Engine.Image).Color = { r: 1, g: 0, b: 0, a: 1 };
ok.GetComponent(Engine.RectTransform).SizeDelta = { x: 60, y: 30 };
const button = ok.AddComponent(Engine.Button);
global.log = [];
button.OnClick.add(() => global.log.push('click'));
ok.AddComponent(Engine.EventTrigger).AddListener(Engine.EventTriggerType.PointerDown,
    d => global.log.push('down ' + d.position.x + ',' + d.position.y + ' ' + d.button));
const label = new Engine.SceneObject('label').AddComponent(Engine.Text);
label.GetTransform().SetParent(ok.GetTransform(), false);
label.Value = '确定';
label.FontSize = 20;
global.width = label.PreferredWidth;
)JS");
    // Two full-width characters at size 20 come to about 40; the bounds leave room for the font's
    // own advances.
    EXPECT_EQ(Eval("global.width > 30 && global.width < 50"), "true") << Eval("global.width");
    Frames(1);
    // A 60 by 30 button centred on 80,60 covers x 50 to 110 and y 45 to 75, so this point lies
    // inside it, towards the left edge.
    ExpectColor(Pixel(60, 60), Color::Red(), "the button the script made");
    PushMouseMove(80, 60);
    PushMouseButton(true, 80, 60);
    Settle();
    PushMouseButton(false, 80, 60);
    Settle();
    // The trigger logs at the press and the button at the release, so the order is fixed; the 0 is
    // the left button.
    EXPECT_EQ(Eval("global.log.join(';')"), "down 80,60 0;click");
    // The press has also selected the button. `===` holds only if the engine hands the script the
    // same object it created.
    EXPECT_EQ(Eval("Engine.EventSystem.Current().CurrentSelectedGameObject === ok"), "true");

    // Two fingers spread apart, as a script reading a pinch sees them.
    PushFinger(SDL_FINGERDOWN, 1, 70, 60);
    PushFinger(SDL_FINGERDOWN, 2, 90, 60);
    Frames(1);
    // The frame before this let both touches begin, so these motions count as Moved. The gap grows
    // from 90 - 70 = 20 to 100 - 60 = 40.
    PushFinger(SDL_FINGERMOTION, 1, 60, 60);
    PushFinger(SDL_FINGERMOTION, 2, 100, 60);
    Frames(1);
    EXPECT_EQ(Eval(R"JS(
const [a, b] = [Engine.Input.GetTouch(0), Engine.Input.GetTouch(1)];
[Engine.Input.TouchCount, b.position.x - a.position.x, a.phase === Engine.TouchPhase.Moved].join())JS"),
              "2,40,true");
}

}  // namespace
}  // namespace Engine
