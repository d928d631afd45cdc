// Steady frames of a started game allocate nothing: counted by a replaced global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "host/core/frame/MainLoop.h"

// The replacement below pairs malloc with free, which GCC cannot see through inlined callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Allocations of the main thread, which runs the frames, while the test counts. The log writer's
// thread keeps its own time and is left out.
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

}  // namespace

void* operator new(std::size_t aSize) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(aSize ? aSize : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t aSize) { return operator new(aSize); }
void operator delete(void* aPointer) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer) noexcept { std::free(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer, std::size_t) noexcept { std::free(aPointer); }

namespace Quorvalin::Game::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class IdleFrameTest : public AppTest {
protected:
    /// Allocations made while `aFrames` frames run.
    long AllocationsOver(int aFrames) {
        tAllocations = 0;
        tCounting = true;
        Frames(aFrames);
        tCounting = false;
        return tAllocations;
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
