/*
 * Checks how the frame loop orders its steps, turns elapsed time into physics steps, paces itself
 * and ends, and how notices, errors and posted work travel through it. Most tests hand the loop a
 * frame length directly through the fixture, so no real time passes. The pacing test lets the loop
 * read the clock instead and replaces the sleeper with one that advances that clock. One test
 * needs the real clock and therefore runs its check in a separate process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "EngineFixture.h"
#include "base/Dispatch.h"
#include "base/Error.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

using testing::ElementsAre;

using FrameLoopTest = EngineTest;

TEST_F(FrameLoopTest, OneFrameRunsTheStepsInOrder) {
    auto object = std::make_shared<SceneObject>("o");
    auto component = object->Add<JournalComponent>();
    component->CallNextFrame([] { JournalComponent::Journal().push_back("c:Routine"); });
    Frames(1, 0.05);  // two physics steps of 0.02
    EXPECT_THAT(JournalComponent::Journal(), ElementsAre("c:Created", "c:Enabled", "c:FirstFrame", "c:Physics",
                                                         "c:Physics", "c:Frame", "c:Routine", "c:Late"));
}

// Frame lengths in seconds, the settings they run under, and the number of physics steps expected
// over the whole run.
struct PhysicsCase {
    const char* name;
    std::vector<double> deltas;
    float timeScale;
    int maxSteps;
    int expectedSteps;
};

class PhysicsStepCount : public EngineTest, public testing::WithParamInterface<PhysicsCase> {};

TEST_P(PhysicsStepCount, FollowsTheAccumulatedGameTime) {
    const auto& c = GetParam();
    Time::TimeScale(c.timeScale);
    Time::MaxPhysicsSteps(c.maxSteps);
    auto object = std::make_shared<SceneObject>("o");
    object->Add<JournalComponent>();
    // Frames run one by one, so that what is left of each carries into the next.
    for (double d : c.deltas) Frames(1, d);
    EXPECT_EQ(std::count(JournalComponent::Journal().begin(), JournalComponent::Journal().end(), "c:Physics"),
              c.expectedSteps);
}

// Physics steps last 0.02 s. "RemainderCarries" takes 1, 2, 1 and 2 steps, 6 in all. "HalfSpeed"
// turns each 0.04 s into 0.02 s of game time, 3 steps. In "CappedAndDropped" the long frame stops
// at 4 steps and the rest of its time is thrown away, so the next frame adds just 1; a kept
// backlog would have given 4 more.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsStepCount,
                         testing::Values(PhysicsCase{"ExactSteps", {0.02, 0.02, 0.02}, 1, 8, 3},
                                         PhysicsCase{"RemainderCarries", {0.03, 0.03, 0.03, 0.03}, 1, 8, 6},
                                         PhysicsCase{"ShortFramesGather", {0.01, 0.01, 0.01, 0.01}, 1, 8, 2},
                                         PhysicsCase{"HalfSpeed", {0.04, 0.04, 0.04}, 0.5f, 8, 3},
                                         PhysicsCase{"Stopped", {0.1, 0.1}, 0, 8, 0},
                                         PhysicsCase{"CappedAndDropped", {0.3, 0.02}, 1, 4, 5}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(FrameLoopTest, TimeFollowsTheFramesAndTheClock) {
    Time::TimeScale(2);
    // Three frames of 0.1 s give 0.3 s unscaled and, at a scale of 2, 0.6 s of game time. The
    // fixture's clock starts at 100, so the real time of 0.3 s shows that it is counted from a
    // starting point and not read off the clock.
    Frames(3, 0.1);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    EXPECT_NEAR(Time::GameTime(), 0.6, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 0.3, 1e-9);
    EXPECT_NEAR(Time::RealTimeSinceStartup(), 0.3, 1e-9);
    mClock += 5;  // real time runs on between frames
    EXPECT_NEAR(Time::RealTimeSinceStartup(), 5.3, 1e-9);

    FrameLoop::RunFrame(10);  // a stall counts as the longest frame
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
}

// A process of its own, whose clock no fixture has restarted: what a game sees at its first frame,
// here a fifth of a second after its start, as a game's first frame comes after its window and
// scripts. Real time has to pass for real time since start-up to be seen.
[[maybe_unused]] const bool kFreshClockChild = Testing::RegisterChild("fresh-clock", [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double since = Time::RealTimeSinceStartup();
    // The result becomes the exit status, 0 for success. The lower bound is the sleep above; the
    // upper one catches a time counted from some much earlier moment, such as the start of the
    // machine.
    return since >= 0.2 && since < 10 ? 0 : 1;
});

// Uses no fixture, since that would replace the clock under test. Forking alone would keep the
// parent's state, so the child also executes this same binary again and starts from scratch.
TEST(RealTimeSinceStartup, CountsFromTheProcessNotFromTheMachine) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "child", "--child=fresh-clock", nullptr);
        // Reached only if the exec fails. It leaves at once, without running the exit handlers
        // copied from the parent, and its non-zero status fails the test.
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status has a meaning only after a normal exit, so a child killed by a signal has to
    // be ruled out first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(FrameLoopTest, PhysicsStepsSeeTheFixedDelta) {
    struct Probe : Component {
        std::vector<float> seen;
        void OnPhysicsStep() override { seen.push_back(Time::DeltaTime()); }
    };
    Time::FixedDeltaTime(0.01f);
    auto probe = std::make_shared<SceneObject>("o")->Add<Probe>();
    // 0.035 s hold three steps of 0.01 s, with 0.005 s left over. During the steps the delta reads
    // as the fixed one; afterwards it is the frame's own again.
    Frames(1, 0.035);
    EXPECT_THAT(probe->seen, ElementsAre(0.01f, 0.01f, 0.01f));
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.035f);
}

TEST_F(FrameLoopTest, StepPacesToTheTargetFrameRateWithoutSleepingInTests) {
    std::vector<double> sleeps;
    // Stands in for a real sleep by moving the test clock, so the loop finds that the time it
    // asked for has passed.
    FrameLoop::SetSleeper([&](double aSeconds) {
        sleeps.push_back(aSeconds);
        mClock += aSeconds;
    });
    struct Work : Component {
        double* clock = nullptr;
        void OnFrame() override { *clock += 0.005; }  // each frame costs 5 ms
    };
    std::make_shared<SceneObject>("o")->Add<Work>()->clock = &mClock;
    Application::TargetFrameRate(50);
    for (int i = 0; i < 3; ++i) FrameLoop::Step();
    ASSERT_EQ(sleeps.size(), 3u);
    // 50 frames a second leave 1 / 50 = 0.02 s for each. The work takes 0.005 s of it, so 0.015 s
    // remain to sleep.
    for (double s : sleeps) EXPECT_NEAR(s, 0.015, 1e-9);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02, 1e-6);  // the paced frame length

    // A fixed frame delta ignores the clock and never sleeps.
    sleeps.clear();
    FrameLoop::FixedFrameDelta(0.25);
    FrameLoop::Step();
    EXPECT_TRUE(sleeps.empty());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
}

TEST_F(FrameLoopTest, RunEndsAfterTheQuitFrameWithItsCodeAndNotifiesOnce) {
    struct Quitter : JournalComponent {
        void OnFrame() override {
            if (Time::FrameCount() == 2) {
                // Quitting takes effect after the current frame, so this second call is still
                // reached in the same step.
                Application::Quit(3);
                Application::Quit(9);  // the first code stands
            }
        }
    };
    int quits = 0;
    Application::OnQuit.Add([&] { ++quits; });
    std::make_shared<SceneObject>("o")->Add<Quitter>();
    // With a fixed delta the run depends on neither the clock nor the sleeper.
    FrameLoop::FixedFrameDelta(0.02);
    EXPECT_EQ(FrameLoop::Run(), 3);
    // The frame that asked to quit is the last one counted; no third frame starts.
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_EQ(std::count(JournalComponent::Journal().begin(), JournalComponent::Journal().end(), "c:Quit"), 1);
    // The run has already sent the quit notice, so asking for it again must leave the handler's
    // count at 1.
    Application::NotifyQuit();
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameLoopTest, RunWithAFrameLimitExitsWithZero) {
    FrameLoop::FixedFrameDelta(0.02);
    EXPECT_EQ(FrameLoop::Run(4), 0);
    EXPECT_EQ(Time::FrameCount(), 4);
}

TEST_F(FrameLoopTest, PauseAndLowMemoryReachComponentsAndHandlers) {
    std::vector<bool> pauses;
    int lowMemory = 0;
    Application::OnPause.Add([&](bool aPaused) { pauses.push_back(aPaused); });
    Application::OnLowMemory.Add([&] { ++lowMemory; });
    auto object = std::make_shared<SceneObject>("o");
    object->Add<JournalComponent>();
    auto disabled = object->Add<JournalComponent>();
    disabled->mLabel = "off";
    // A disabled component is out of the pause list, so no "off:" entries appear among the
    // expected ones.
    disabled->Enabled(false);
    JournalComponent::Journal().clear();

    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no notice
    Application::SetPaused(false);
    Application::NotifyLowMemory();
    EXPECT_THAT(JournalComponent::Journal(), ElementsAre("c:Pause", "c:Resume"));
    EXPECT_THAT(pauses, ElementsAre(true, false));
    EXPECT_EQ(lowMemory, 1);
}

TEST_F(FrameLoopTest, AThrowingStepIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        bool engineError = false;
        void OnFrame() override {
            if (engineError) throw Error("engine broke");
            throw std::runtime_error("plain broke");
        }
    };
    auto object = std::make_shared<SceneObject>("o");
    object->Add<Thrower>()->engineError = true;
    object->Add<Thrower>();
    // Added after both throwers, so it gets its frame step only if the walk goes on past them.
    object->Add<JournalComponent>();
    Frames(2);
    EXPECT_EQ(std::count(JournalComponent::Journal().begin(), JournalComponent::Journal().end(), "c:Frame"), 2);
    auto errors = Logged(LogType::Error);
    // Two throwers over two frames make four errors, in the order of the steps. The engine's own
    // error type brings a stack along, while a plain standard exception is logged with an empty
    // one.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].text.find("engine broke"), std::string::npos);
    EXPECT_NE(errors[0].text.find("frame step"), std::string::npos);
    EXPECT_FALSE(errors[0].stack.empty());
    EXPECT_NE(errors[1].text.find("plain broke"), std::string::npos);
    EXPECT_TRUE(errors[1].stack.empty());
}

TEST_F(FrameLoopTest, MainThreadWorkRunsAtTheStartOfTheNextFrame) {
    struct Probe : Component {
        int* value = nullptr;
        int seen = -1;
        void OnFirstFrame() override { seen = *value; }
    };
    int value = 0;
    // Joining the thread first makes sure the work is queued. The value is still 0 after that, so
    // posting does not run it.
    std::thread([&] { MainThread::Post([&] { value = 7; }); }).join();
    EXPECT_EQ(value, 0);
    std::make_shared<SceneObject>("o")->Add<Probe>()->value = &value;
    Frames(1);
    EXPECT_EQ(value, 7);
    // The first-frame step already saw 7, so posted work runs ahead of it; -1 would mean that the
    // step never ran.
    EXPECT_EQ(SceneObject::Find("o")->Get<Probe>()->seen, 7);
}

TEST_F(FrameLoopTest, AFrameCannotStartInsideAFrame) {
    struct Nested : Component {
        // The inner call is refused with one logged error, and the frame count stays at 1.
        void OnFrame() override { FrameLoop::RunFrame(0.02); }
    };
    std::make_shared<SceneObject>("o")->Add<Nested>();
    Frames(1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(Logged(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace Engine
