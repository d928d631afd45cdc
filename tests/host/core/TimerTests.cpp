#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "AllocationCounter.h"
#include "LogFixture.h"
#include "base/Dispatch.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/frame/Timer.h"

namespace Quorvalin::Framework::Testing {
namespace {

class TimerTest : public LogTest {
protected:
    /// The passes (1-based) in which a timer's action ran.
    std::vector<int> Schedule(float aInterval, int aCount, bool aNow, float aDelta, int aPasses) {
        std::vector<int> runs;
        int pass = 0;
        Timer::Execute([&] { runs.push_back(pass); }, aInterval, aCount, aNow, 1);
        for (pass = 1; pass <= aPasses; ++pass) Frames(1, aDelta);
        return runs;
    }
};

TEST_F(TimerTest, FiresWhenTheTimeOfEarlierPassesReachesTheInterval) {
    struct Case {
        float interval;
        int count;
        bool now;
        float delta;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {0.5f, 1, false, 0.2f, {4}},     // 0.2, 0.4, 0.6 gathered before passes 2, 3, 4
        {0, 3, false, 0.2f, {1, 2, 3}},  // an interval of 0 fires every pass, the joining one too
        {0.5f, 1, true, 0.2f, {0}},      // once at once, then done
        {0.3f, 2, true, 0.2f, {0, 3}},   // the immediate run counts
        {0.1f, 0, false, 0.2f, {}},      // no runs asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << "/" << c.count << "/" << c.now);
        EXPECT_EQ(Schedule(c.interval, c.count, c.now, c.delta, 8), c.runs);
    }
}

TEST_F(TimerTest, IdsCountUpFromTheLastAndAreNeverReused) {
    int a = Timer::Execute([] {}, 1, 1, false, 1);
    EXPECT_EQ(Timer::Execute(nullptr, 1, 1, false, 1), -1);  // does not take an id
    int b = Timer::Execute([] {}, 1, 1, false, 1);
    Timer::Clear();
    int c = Timer::Execute([] {}, 1, 1, false, 1);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    EXPECT_NE(FileText().find("]executing null action with Timer!"), std::string::npos);
}

TEST_F(TimerTest, OneShotLeavesTheLiveTableInThePassAfterItRan) {
    Timer::Execute([] {}, 0.5f, 1, false, 1);
    std::vector<size_t> live;
    for (int i = 0; i < 5; ++i) {
        Frames(1, 0.2f);
        live.push_back(Timer::LiveCount());
    }
    EXPECT_EQ(live, (std::vector<size_t>{1, 1, 1, 0, 0}));
}

TEST_F(TimerTest, CancelFromItsOwnActionAndCancelOfAnOldIdAfterReuse) {
    int runs = 0;
    int self = 0;
    self = Timer::Execute([&] { ++runs, Timer::Cancel(self); }, 0, 10, false, 1);
    Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FileText().find("Repeated add"), std::string::npos);

    int newer = 0;
    Timer::Execute([&] { ++newer; }, 0, 100, false, 1);  // takes the cancelled timer object
    Timer::Cancel(self);                                 // the old id: nothing
    Frames(3);
    EXPECT_EQ(newer, 3);
}

TEST_F(TimerTest, TimeScaleZeroFreezesAndResumesFromTheGatheredTime) {
    int runs = 0;
    int id = Timer::Execute([&] { ++runs; }, 0.5f, 1, false, 1);
    Frames(2, 0.2f);  // 0.4 gathered
    Timer::SetTimeScale(id, 0);
    Frames(10, 0.2f);
    EXPECT_EQ(runs, 0);
    Timer::SetTimeScale(id, 1);
    Frames(1, 0.2f);  // 0.4 is short of 0.5; it gathers 0.6
    EXPECT_EQ(runs, 0);
    Frames(1, 0.2f);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, AFailingActionIsLoggedAndTheTimerGoesOn) {
    int runs = 0;
    Timer::Execute(
        [&] {
            if (++runs == 1) throw std::runtime_error("action broke");
        },
        0, 3, false, 1);
    Frames(4);
    EXPECT_EQ(runs, 3);
    EXPECT_NE(FileText().find("]exception while executing timer:\naction broke \n"), std::string::npos);
}

TEST_F(TimerTest, ClearFromInsideAnActionEndsThePassSafely) {
    int before = 0, after = 0, cleared = 0;
    Timer::Execute([&] { ++before; }, 0, 100, false, 1);
    Timer::Execute([&] { ++cleared, Timer::Clear(); }, 0, 100, false, 1);
    Timer::Execute([&] { ++after; }, 0, 100, false, 1);
    Frames(3);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(after, 0);  // it came later in the cleared pass
    EXPECT_EQ(Timer::LiveCount(), 0u);

    // An immediate run that clears the tables from its own action.
    int now = 0;
    Timer::Execute([&] { ++now, Timer::Clear(); }, 0, 5, true, 1);
    Frames(2);
    EXPECT_EQ(now, 1);
    int again = 0;
    Timer::Execute([&] { ++again; }, 0, 2, false, 1);
    Frames(3);
    EXPECT_EQ(again, 2);
}

TEST_F(TimerTest, TheReuseStackIsTrimmedPastTwelve) {
    for (int i = 0; i < 20; ++i) Timer::Execute([] {}, 0, 1, false, 1);
    Frames(1);  // all twenty ran once and were cancelled
    EXPECT_EQ(Timer::ReusableCount(), static_cast<size_t>(Timer::MAXIMUM_REUSABLE_COUNT));
}

TEST_F(TimerTest, OtherThreadsStartTimersWhoseActionsRunOnTheMainThread) {
    constexpr int kThreads = 8, kEach = 200;
    std::atomic<int> offMain{0};
    std::atomic<int> runs{0};
    std::atomic<bool> done{false};
    Timer::Execute([] {}, 0, 0, false, 1);  // subscribes the pass
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                Timer::Execute(
                    [&] {
                        if (!Engine::MainThread::IsCurrent()) ++offMain;
                        ++runs;
                    },
                    0, 1, false, 1);
        });
    }
    std::thread closer([&] {
        for (auto& thread : threads) thread.join();
        done = true;
    });
    while (!done) Frames(1);
    closer.join();
    Frames(2);
    EXPECT_EQ(runs.load(), kThreads * kEach);
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(TimerTest, APassAllocatesNothing) {
    auto& loop = MainLoop::Instance();
    loop.OnUpdate.Add([](float) { Engine::Testing::CountThreadAllocations(true); });
    long fired = 0;
    for (int i = 0; i < 100; ++i) Timer::Execute([&] { ++fired; }, (i % 5) * 0.02f, i % 3 == 0 ? 4 : 0, false, 1);
    loop.OnUpdate.Add([](float) { Engine::Testing::CountThreadAllocations(false); });
    Frames(1);  // the timers join and the tables find their size
    Engine::Testing::ResetThreadAllocations();
    Frames(10);
    EXPECT_GT(fired, 0);
    EXPECT_EQ(Engine::Testing::ThreadAllocations(), 0);
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
