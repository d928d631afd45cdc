/*
 * Checks coroutine routines started on components: when each kind of wait resumes, what ends a
 * routine, and how timed calls keep to their schedule. A routine runs up to its first wait as soon
 * as it is started, and the scheduler resumes it between the frame and late steps of a later
 * frame. Tests record the frame number before and after a wait, or count passes, and compare these
 * with values worked out from the frame length. Several also check that the main scheduler is
 * empty once its routines have ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "base/Error.h"
#include "platform/engine/routine/RoutineScheduler.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using RoutineTest = EngineTest;

// Takes no steps of its own and serves only to carry routines.
struct Host : Component {};

std::shared_ptr<Host> MakeHost() { return std::make_shared<SceneObject>("host")->Add<Host>(); }

// Records the frame in which it starts and the one in which it resumes. The wait is copied into
// the coroutine, but the list is a reference, so the caller must keep it alive until the routine
// has ended.
Routine Waits(std::vector<int>& aFrames, RoutineWait aWait) {
    aFrames.push_back(Time::FrameCount());
    co_await aWait;
    aFrames.push_back(Time::FrameCount());
}

struct WaitCase {
    const char* name;
    std::function<RoutineWait()> wait;
    float timeScale;
    int resumeFrame;  // frames are 0.1 s of real time
};

class RoutineWaits : public EngineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFrameTheyWaitFor) {
    const auto& c = GetParam();
    Time::TimeScale(c.timeScale);
    // Moves on to frame 1 before the start, so each routine begins with a recorded 1.
    Frames(1, 0.1);
    std::vector<int> frames;
    auto host = MakeHost();
    host->StartRoutine(Waits(frames, c.wait()));
    // The limit of ten frames lets a wait that never ends fail the comparison below instead of
    // hanging the test.
    for (int i = 0; i < 10 && frames.size() < 2; ++i) Frames(1, 0.1);
    EXPECT_THAT(frames, ElementsAre(1, c.resumeFrame));
}

// Waiting starts in frame 1. 0.25 game seconds need three more frames of 0.1 s, so frame 4. At
// half speed a frame brings 0.05 s, and 0.24 s need five, so frame 6. The same 0.24 s in real time
// ignore the scale and end in frame 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    testing::Values(WaitCase{"NextFrame", [] { return Routine::NextFrame(); }, 1, 2},
                    WaitCase{"ThreeFrames", [] { return Routine::Frames(3); }, 1, 4},
                    WaitCase{"ZeroSecondsIsTheNextFrame", [] { return Routine::Seconds(0); }, 1, 2},
                    WaitCase{"GameSeconds", [] { return Routine::Seconds(0.25); }, 1, 4},
                    WaitCase{"GameSecondsAtHalfSpeed", [] { return Routine::Seconds(0.24); }, 0.5f, 6},
                    WaitCase{"RealSecondsIgnoreTheScale", [] { return Routine::RealSeconds(0.24); }, 0.5f, 4},
                    WaitCase{"Condition", [] { return Routine::Until([] { return Time::FrameCount() >= 5; }); }, 1, 5}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(RoutineTest, RoutinesRunBetweenFrameAndLateSteps) {
    struct Stepper : JournalComponent {
        static Routine Body() {
            JournalComponent::Journal().push_back("c:RoutineStart");
            co_await Routine::NextFrame();
            JournalComponent::Journal().push_back("c:RoutineResume");
        }
    };
    auto host = std::make_shared<SceneObject>("o")->Add<Stepper>();
    // Two frames of 0.005 s stay below one physics step, which keeps physics entries out of the
    // journal.
    Frames(1, 0.005);
    host->StartRoutine(Stepper::Body());
    Frames(1, 0.005);
    EXPECT_THAT(JournalComponent::Journal(), ElementsAre("c:Created", "c:Enabled", "c:FirstFrame", "c:Frame", "c:Late",
                                                         "c:RoutineStart", "c:Frame", "c:RoutineResume", "c:Late"));
}

TEST_F(RoutineTest, RoutinesEndWhenStoppedDisabledOrDestroyed) {
    // The counter is a parameter and not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object.
    auto loop = [](int& aCount) -> Routine {
        for (;;) {
            ++aCount;
            co_await Routine::NextFrame();
        }
    };
    int stopped = 0, disabled = 0, destroyed = 0, self = 0;
    auto a = MakeHost(), b = MakeHost(), c = MakeHost(), d = MakeHost();
    int id = a->StartRoutine(loop(stopped));
    b->StartRoutine(loop(disabled));
    c->StartRoutine(loop(destroyed));
    auto selfStop = [](Component& aHost, int& aCount) -> Routine {
        ++aCount;
        co_await Routine::NextFrame();
        ++aCount;
        // The body runs on to its next wait after this call, so the coroutine's memory must last
        // until it suspends. The count gets to 3 and never to 4.
        aHost.Owner()->DestroyImmediate();  // takes this very routine down with it
        ++aCount;
        co_await Routine::NextFrame();
        ++aCount;
    };
    // The routine receives a plain reference to the component. The handle `d` keeps it valid after
    // the object has been destroyed.
    d->StartRoutine(selfStop(*d, self));
    EXPECT_TRUE(a->IsRoutineRunning(id));
    Frames(1);
    EXPECT_TRUE(a->StopRoutine(id));
    // Stopping a routine that has already ended reports false.
    EXPECT_FALSE(a->StopRoutine(id));
    b->Enabled(false);
    c->Owner()->DestroyImmediate();
    Frames(3);
    // One pass at the start and one in the single frame before the stop make 2; the three later
    // frames add nothing.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(disabled, 2);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(self, 3);
    EXPECT_EQ(RoutineScheduler::Main().Count(), 0u);

    b->Enabled(true);  // a routine does not come back
    Frames(1);
    EXPECT_EQ(disabled, 2);
}

TEST_F(RoutineTest, AnInactiveComponentStartsNothing) {
    auto host = MakeHost();
    host->Enabled(false);
    int runs = 0;
    EXPECT_EQ(host->CallNextFrame([&] { ++runs; }), 0);
    auto body = [](int& aRuns) -> Routine {
        ++aRuns;
        co_return;
    };
    // Calling `body` only creates the routine. The refused start returns the id 0, and the count
    // of 0 shows that the body does not begin by itself.
    EXPECT_EQ(host->StartRoutine(body(runs)), 0);
    Frames(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Logged(LogType::Warning).size(), 1u);
}

// Waits far longer than the test runs, so it keeps its place in the scheduler's list.
Routine Idle() { co_await Routine::Frames(1000); }

TEST_F(RoutineTest, AConditionMayStartOrStopRoutinesWhileItRuns) {
    auto host = MakeHost();
    auto held = std::make_shared<std::vector<int>>(64, 7);  // a capture that lives in the condition
    std::vector<int> frames;
    // This condition starts enough routines to move the scheduler's list while it is being asked.
    host->StartRoutine(Waits(frames, Routine::Until([host = host.get(), held] {
                                 for (int i = 0; i < 64; ++i) host->StartRoutine(Idle());
                                 // Read after the 64 starts: if moving the list had destroyed or
                                 // moved the running condition, this captured pointer would no
                                 // longer be valid.
                                 return held->at(63) == 7;
                             })));
    // Captured by reference, because the id is known only once the start has returned. The
    // condition is first asked in a later frame, when the id is set.
    int own = 0;
    bool asked = false;
    // This one stops its own routine from inside its condition.
    own = host->StartRoutine(Waits(frames, Routine::Until([&] {
                                       asked = true;
                                       host->StopRoutine(own);
                                       // Answers that the wait is over, although the routine has
                                       // just been stopped; the stop has to win.
                                       return true;
                                   })));
    Frames(3, 0.1);
    EXPECT_TRUE(asked);
    // Both routines record frame 0 when they start, before any frame has run. The single 1 is the
    // first routine resuming in the first frame.
    EXPECT_THAT(frames, ElementsAre(0, 0, 1));  // the second routine never resumed
    host->StopAllRoutines();
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    auto body = []() -> Routine {
        co_await Routine::NextFrame();
        throw Error("routine broke");
    };
    auto host = MakeHost();
    host->StartRoutine(body());
    // The first frame resumes the routine and logs the error. The second shows that it is not
    // resumed again, as the count stays at one.
    Frames(2);
    auto errors = Logged(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("routine broke"), std::string::npos);
    EXPECT_FALSE(errors[0].stack.empty());
    EXPECT_EQ(RoutineScheduler::Main().Count(), 0u);
}

TEST_F(RoutineTest, TimedCallsKeepTheirSchedule) {
    auto host = MakeHost();
    std::vector<int> once, repeating, everyFrame, nextFrame;
    host->CallAfter([&] { once.push_back(Time::FrameCount()); }, 0.25f);
    int id = host->CallRepeating([&] { repeating.push_back(Time::FrameCount()); }, 0.05f, 0.2f);
    host->CallRepeating([&] { everyFrame.push_back(Time::FrameCount()); }, 0, 0);
    host->CallNextFrame([&] { nextFrame.push_back(Time::FrameCount()); });
    Frames(7, 0.1);  // game time 0.1 .. 0.7
    // The call is due at 0.25 s, and frame 3, at 0.3 s, is the first to reach that.
    EXPECT_THAT(once, ElementsAre(3));
    // Due first at 0.05 s and then every 0.2 s: 0.05, 0.25, 0.45 and 0.65 s fall to frames 1, 3, 5
    // and 7. With a delay and an interval of zero, a call comes once in each frame instead of
    // repeating without end inside one.
    EXPECT_THAT(repeating, ElementsAre(1, 3, 5, 7));
    EXPECT_THAT(everyFrame, ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_THAT(nextFrame, ElementsAre(1));
    EXPECT_TRUE(host->StopRoutine(id));
    Frames(2, 0.1);
    // The next call would have been due at 0.85 s, within these two frames, so the unchanged count
    // shows that the stop worked.
    EXPECT_EQ(repeating.size(), 4u);
    host->StopAllRoutines();
    Frames(1, 0.1);
    // Nine frames ran before all routines were stopped, and the tenth adds nothing.
    EXPECT_EQ(everyFrame.size(), 9u);
}

}  // namespace
}  // namespace Engine
