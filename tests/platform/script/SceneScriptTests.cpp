#include <chrono>
#include <thread>

#include "ScriptTestSupport.h"
#include "fixture/Beacon.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine::Testing {
namespace {

class SceneScriptTest : public ScriptFixture {
protected:
    void SetUp() override {
        FrameLoop::Reset();  // the frames' time below assumes the engine's defaults
        ScriptFixture::SetUp();
    }
    void TearDown() override {
        ScriptFixture::TearDown();
        FrameLoop::Reset();
    }
};

TEST_F(SceneScriptTest, AScriptBuildsAScenePlaysFramesAndAwaitsATask) {
    loader->files["Game/Game.js"] = R"JS(
const { Engine, Quorvalin } = require('host');
exports.log = [];
exports.start = function () {
  const go = new Engine.SceneObject('beacon');
  const beacon = go.AddComponent(Quorvalin.Tests.Beacon);
  let frames = 0, time = 0;
  beacon.Ticked.add(dt => { frames++; time += dt; });
  go.GetTransform().CallNextFrame(() => exports.log.push('next frame ' + Engine.Time.FrameCount));
  (async () => {
    const answer = await beacon.Ping(21);
    exports.log.push('answer ' + answer + ' after ' + (frames > 0 ? 'frames' : 'none'));
  })();
  exports.state = () => [frames, time.toFixed(2), beacon.frames, go.GetComponent(Quorvalin.Tests.Beacon) === beacon].join();
};
)JS";
    Eval("require('Game/Game').start()");
    for (int frame = 0; frame < 30; ++frame) {
        FrameLoop::RunFrame(0.05);
        env->Tick();
    }
    // The task's answer comes from a worker: give it time to arrive, one frame at a time.
    for (int i = 0; i < 5000 && Eval("require('Game/Game').log.length") != "2"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FrameLoop::RunFrame(0);
        env->Tick();
    }
    EXPECT_EQ(Eval("require('Game/Game').log.join(';')"), "next frame 1;answer 42 after frames");
    // Every frame step reached the script's handler, with the frames' game time.
    EXPECT_EQ(
        Eval("const [f, t, b, same] = require('Game/Game').state().split(','); [f === b, f >= 30, t, same].join()"),
        "true,true,1.50,true");
}

}  // namespace
}  // namespace Engine::Testing
