/*
 * Drives a particle system from a script, changing its settings by fetching a group, editing it
 * and assigning it back, then runs frames from C++ and reads the state back as joined strings.
 */
#include <gtest/gtest.h>

#include "ScriptEngineSupport.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

using ParticleScriptTest = ScriptChunkTest;

TEST_F(ParticleScriptTest, ScriptsChangeSettingsByCopyAndStopSystems) {
    Eval(R"JS(
const { Engine } = require('host');
globalThis.fx = new Engine.SceneObject('fx').AddComponent(Engine.ParticleSystem);
const main = fx.Main;
main.StartLifetime = 0.2;
main.SimulationSpace = Engine.ParticleSimulationSpace.World;
fx.Main = main;
const emission = fx.Emission;
emission.RateOverTime = 0;
emission.Bursts = [{ Time: 0, Count: 4 }];
fx.Emission = emission;
)JS");
    // The first frame fires the burst at time 0; with the rate at 0, those 4 are all there is.
    FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Eval("[fx.ParticleCount, fx.IsPlaying, fx.Main.SimulationSpace === "
                   "Engine.ParticleSimulationSpace.World].join()"),
              "4,true,true");
    Eval("fx.Stop()");
    // 15 frames of 0.02 s make 0.3 s, longer than the 0.2 s lifetime, so the particles left by
    // Stop have died.
    for (int i = 0; i < 15; ++i) FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Eval("[fx.ParticleCount, fx.IsAlive(), fx.IsStopped].join()"), "0,false,true");
}

}  // namespace
}  // namespace Engine::Testing
