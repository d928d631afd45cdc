// Steady frames of a started game allocate nothing: counted by a replaced global operator new.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "host/core/frame/MainLoop.h"

namespace Quorvalin::Game::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class IdleFrameTest : public AppTest {
protected:
    /// Allocations of the main thread, which runs the frames, while `aFrames` frames run.
    long AllocationsOver(int aFrames) {
        Engine::Testing::ThreadAllocationScope counting;
        Frames(aFrames);
        return counting.Count();
    }
};

TEST_F(IdleFrameTest, AnIdleFrameOfAStartedGameAllocatesNothing) {
    // What an idle game keeps running: its frame callbacks and a repeating timer.
    GameStarting(
        "let frames = 0, timers = 0;"
        "app.TsAppUpdate = () => {"
        "  if (++frames === 150) console.log('idle frames ran their timer ' + (timers > 20)); };"
        "app.TsAppLateUpdate = () => {};"
        "host.Quorvalin.Framework.Timer.Execute(() => { ++timers; }, 0.05, 1000000, false, 1);");
    Launch();
    Frames(10);  // start-up, then pools and tables find their size
    ASSERT_EQ(Count("started"), 1);
    EXPECT_EQ(AllocationsOver(100), 0);
    Frames(50);  // the script tells, outside the counted frames, that its callbacks ran all along
    EXPECT_EQ(Count("idle frames ran their timer true"), 1);
}

TEST_F(IdleFrameTest, AnIdleFrameWithoutScriptsAllocatesNothing) {
    // Emptied: the services live on, the scripts are gone.
    GameStarting("");
    Launch();
    Frames(5);
    App::Instance->ResetToEmpty();
    Frames(5);
    EXPECT_EQ(AllocationsOver(100), 0);
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
