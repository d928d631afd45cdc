// What scripts see of the UI: a screen built from a package over frames, clicked through the window.
#include <SDL2/SDL.h>

#include "ScriptEngineSupport.h"
#include "ToolkitFixture.h"
#include "host/ui/GuiMgr.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Framework {
namespace {

// Runs during static initialisation, before any test starts. Googletest takes ownership of the
// object and deletes it, so nothing here may free it; the variable exists only to make its
// initialiser run.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class GuiScriptTest : public Toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GuiMgr::InitOnLaunch("", false);
        env = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<Engine::Testing::NoModules>()});
    }
    // GuiMgr lets go first, then the environment. The collection comes after it and before the
    // toolkit's own teardown, so objects kept alive only by scripts are released while the toolkit
    // still stands.
    void TearDown() override {
        GuiMgr::Reset();
        env.reset();
        Engine::ScriptEnvironment::CollectGarbage();
        ToolkitTest::TearDown();
    }
    // Gives the value of the last expression as a string. Tests that need several calls carry
    // their state on the script's global object.
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "screen.js"); }

    std::unique_ptr<Engine::ScriptEnvironment> env;
};

// onClick and mClickEvt must be one event under two names: removing click through the second
// silences the next Press, so the log holds a single "click". Both enter handlers, added under
// different names, run in the order they were added.
TEST_F(GuiScriptTest, AButtonsEventsAreItsOwnFieldsUnderTheirScriptNames) {
    EXPECT_EQ(
        Eval("const H = require('host'); const b = new H.Engine.SceneObject('button')"
             ".AddComponent(H.Quorvalin.Framework.UI.UIButtonExtension); const heard = [];"
             "const click = () => heard.push('click'); b.onClick.add(click); b.onDown.add(() => heard.push('down'));"
             "b.Press(); b.Down(); b.mClickEvt.remove(click); b.Press(); b.mEnterEvt.add(() => heard.push('enter'));"
             "b.onEnter.add(() => heard.push('enter again')); b.Enter(); heard.join()"),
        "click,down,enter,enter again");
}

TEST_F(GuiScriptTest, AScriptBuildsAScreenFromAPackageAndHearsItsButtonClicked) {
    Eval(std::string("global.hud = String.raw`") + kHud + "`;");
    // Each character becomes one byte, so the package text must stay within codes 0 to 255. The
    // load callback only keeps the item, leaving its texture to be supplied later.
    Eval(R"JS(
const { Toolkit, Quorvalin } = require('host');
const Gui = Quorvalin.Framework.GuiMgr;
global.log = [];
const bytes = Uint8Array.from(global.hud, (c) => c.charCodeAt(0));
global.atlas = null;
const pkg = Gui.AddPackage(bytes, 'ui/', (name, ext, type, item) => {
  global.log.push(`asked ${name}${ext} ${type}`);
  global.atlas = item;
});
Gui.CreateObjectAsync(pkg, 'Panel', (panel) => {
  global.log.push(`made ${panel.Name} with ${panel.NumChildren} children`);
  Toolkit.Stage.Instance.Root.AddChild(panel);
  const ok = panel.GetChild('ok');
  ok.onClick.Add((context) => global.log.push(`clicked ${context.Sender.Name} at ${context.inputPosition.x},${context.inputPosition.y}`));
});
)JS");
    Frames(3);
    EXPECT_EQ(Eval("global.log.join('|')"), "asked ui/atlas0.png Texture2D|made Panel with 4 children");
    EXPECT_EQ(Eval(R"JS(
const { Engine } = require('host');
const texture = new Engine.Texture2D(32, 32);
for (let y = 0; y < 32; ++y) for (let x = 0; x < 32; ++x) texture.SetPixel(x, y, { r: 1, g: 0, b: 0, a: 1 });
texture.Apply();
global.atlas.Owner.SetItemAsset(global.atlas, texture);
'set';
)JS"),
              "set");
    // The texture arrives after the panel is on the stage, so a further frame has to draw it.
    Frames(1);
    ExpectColor(At(30, 20), Engine::Color(1, 0, 0, 1), "the picture");
    Click(75, 20);
    EXPECT_EQ(Eval("global.log[2]"), "clicked ok at 75,20");
}

}  // namespace
}  // namespace Quorvalin::Framework
