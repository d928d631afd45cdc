/*
 * Checks that results of background work return through the main-thread queue. A continuation runs
 * inside MainThread::Drain, not at the moment its task finishes, so the test thread plays the main
 * thread and has to drain before it sees any effect of Then. The queue is shared by all tests
 * here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Task.h"

namespace Engine {
namespace {

// Drains the main-thread queue until `aDone` holds, for at most about five seconds.
template <class F>
bool PumpUntil(F&& aDone) {
    for (int i = 0; i < 5000 && !aDone(); ++i) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asking once more lets a condition met by the last drain still count.
    return aDone();
}

TEST(Task, WorkRunsOnAWorkerAndContinuesOnTheMainThread) {
    std::thread::id worker;
    auto task = Task<int>::Run([&] {
        worker = std::this_thread::get_id();
        return 42;
    });
    std::thread::id continued;
    int value = 0;
    task.Then([&](const Task<int>& t) {
        continued = std::this_thread::get_id();
        value = t.Result();
    });
    // value is written by the continuation during Drain, on this same thread, so polling it needs
    // no lock.
    ASSERT_TRUE(PumpUntil([&] { return value != 0; }));
    EXPECT_EQ(value, 42);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(continued, std::this_thread::get_id());
}

TEST(Task, ErrorsReachTheContinuation) {
    auto task = Task<void>::Run([] { throw Error("broken"); });
    std::string message;
    task.Then([&](const Task<void>& t) { message = DescribeException(t.Exception()); });
    ASSERT_TRUE(PumpUntil([&] { return !message.empty(); }));
    EXPECT_EQ(message, "broken");
    EXPECT_FALSE(StackTraceOf(task.Exception()).empty());
}

TEST(Task, FinishesOnceAndLateContinuationsStillRun) {
    Task<std::string> task;
    EXPECT_TRUE(task.SetResult("a"));
    EXPECT_FALSE(task.SetResult("b"));
    EXPECT_FALSE(task.SetError(std::make_exception_ptr(Error("c"))));
    std::string seen;
    task.Then([&](const Task<std::string>& t) { seen = t.Result(); });
    EXPECT_TRUE(seen.empty());  // never inline: always from the queue
    MainThread::Drain();
    EXPECT_EQ(seen, "a");
}

TEST(MainThreadQueue, AFailingItemLeavesTheItemsAfterItQueued) {
    // Clears whatever earlier tests left behind, because the counts below must cover only the
    // items posted here.
    MainThread::Drain();
    std::string order;
    MainThread::Post([&] { order += 'a'; });
    MainThread::Post([] { throw Error("broken"); });
    MainThread::Post([&] { order += 'c'; });
    Task<int> task;
    task.Then([&](const Task<int>& t) { order += std::to_string(t.Result()); });
    task.SetResult(4);
    // The exception leaves Drain, and the item that threw is gone from the queue. What remains is
    // the third post and the continuation that SetResult queued behind it, hence 2 pending and the
    // final "ac4".
    EXPECT_THROW(MainThread::Drain(), Error);
    EXPECT_EQ(order, "a");
    EXPECT_EQ(MainThread::Pending(), 2u);
    EXPECT_EQ(MainThread::Drain(), 2u);
    EXPECT_EQ(order, "ac4");
}

}  // namespace
}  // namespace Engine
