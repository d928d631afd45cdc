/*
 * Checks how Event behaves when its handler list changes during a raise, from other threads, or
 * because a handler's target has died. The last test covers a handler that throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "base/Event.h"

namespace Engine {
namespace {

TEST(Event, ChangesFromAHandlerTakeEffectNextRaise) {
    Event<int> event;
    std::vector<std::string> trace;
    Event<int>::Handler second([&](int) { trace.push_back("second"); });
    // Changes the list from inside a raise. That raise still calls "second", though it has just
    // been removed, and does not call the newly added handler.
    Event<int>::Handler first([&](int) {
        trace.push_back("first");
        event.Remove(second);
        event.Add(Event<int>::Handler([&](int) { trace.push_back("late"); }));
    });
    event.Add(first);
    event.Add(second);
    event.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    trace.clear();
    // Otherwise the second raise would run this handler again and put "first" in the trace ahead
    // of "late".
    event.Remove(first);
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"late"}));
}

TEST(Event, AddAndRemoveFromOtherThreadsWhileRaising) {
    Event<> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) event.Raise();
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Each pass makes a target of its own, so Remove has to find exactly this handler
                // while three other threads change the same list.
                Event<>::Handler h([&] { ++calls; });
                event.Add(h);
                EXPECT_TRUE(event.Remove(h));
            }
        });
    }
    // The writers are joined before the raiser is told to stop, so raising goes on throughout
    // their changes. The raiser is joined before the locals that the handlers refer to go out of
    // scope.
    for (auto& w : writers) w.join();
    stop = true;
    raiser.join();
    EXPECT_EQ(event.Count(), 0u);
}

// A handler whose target can stop running, as a script function does when its environment goes.
struct Revocable final : Delegate<void()>::Target {
    explicit Revocable(std::shared_ptr<bool> aAlive) : alive(std::move(aAlive)) {}
    void Invoke() const override {}
    // Reads a flag shared with the test, which can thus end the target's life while events still
    // hold it.
    bool Alive() const override { return *alive; }
    std::shared_ptr<bool> alive;
};

TEST(Event, HandlersThatCanNoLongerRunLeaveAtTheNextChange) {
    Event<> event;
    auto alive = std::make_shared<bool>(true);
    auto gone = Delegate<void()>::FromTarget(std::make_shared<Revocable>(alive));
    // Combines the revocable target with a plain lambda, so one part stays able to run after the
    // other has died.
    Delegate<void()> mixed = gone;
    mixed += Delegate<void()>([] {});
    event.Add(gone);
    event.Add(mixed);
    *alive = false;
    EXPECT_EQ(event.Count(), 2u) << "nothing changes until the list does";
    // Adding is the change that clears out dead handlers: of two, "gone" leaves and the new one
    // joins, so the count is 2 again.
    event.Add(Delegate<void()>([] {}));
    EXPECT_EQ(event.Count(), 2u) << "the dead handler goes; one with a live target stays";
    EXPECT_TRUE(event.Contains(mixed));
}

TEST(Event, AThrowingHandlerEndsTheRaise) {
    Event<> event;
    bool later = false;
    event.Add(Event<>::Handler([] { throw std::runtime_error("boom"); }));
    event.Add(Event<>::Handler([&] { later = true; }));
    EXPECT_THROW(event.Raise(), std::runtime_error);
    // The exception leaves Raise at once, so handlers added after the throwing one are not called.
    EXPECT_FALSE(later);
}

}  // namespace
}  // namespace Engine
