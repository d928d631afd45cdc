// The counter that the "allocates nothing" tests stand on counts what it should.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "AllocationCounter.h"

namespace Engine::Testing {
namespace {

TEST(AllocationCounter, CountsTheCallingThreadWhileItsScopeLivesAndEveryThreadProgramWide) {
    const long programBefore = ProgramAllocations();
    long counted = 0;
    {
        ThreadAllocationScope counting;
        auto one = std::make_unique<int>(1);
        auto two = std::make_unique<int[]>(8);
        std::thread([] { auto elsewhere = std::make_unique<int>(3); }).join();
        counted = counting.Count();
    }
    EXPECT_GE(counted, 2);  // the thread's start may allocate on this thread too
    const long afterScope = ThreadAllocations();
    auto later = std::make_unique<int>(4);
    EXPECT_EQ(ThreadAllocations(), afterScope) << "counting stopped with the scope";
    EXPECT_GE(ProgramAllocations() - programBefore, 4);
}

TEST(AllocationCounter, AnotherThreadsAllocationsStayOutOfThisThreadsCount) {
    std::atomic<bool> go{false};
    std::thread worker([&go] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 100; ++i) auto p = std::make_unique<int>(i);
    });
    ThreadAllocationScope counting;
    go = true;
    worker.join();
    EXPECT_EQ(counting.Count(), 0);
}

}  // namespace
}  // namespace Engine::Testing
