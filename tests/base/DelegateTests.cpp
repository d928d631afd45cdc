/*
 * Checks when two delegates count as equal, and how a list of them runs, returns and shrinks.
 */
#include <gtest/gtest.h>

#include "base/Delegate.h"

namespace Engine {
namespace {

struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
};

TEST(Delegate, EqualityFollowsIdentity) {
    Counter a, b;
    auto lambda = Delegate<void()>([] {});
    EXPECT_EQ(lambda, lambda);
    // Two lambdas written alike are still separate targets, so a handler made from one can be
    // removed only through the same delegate or a copy of it.
    EXPECT_FALSE(Delegate<void()>([] {}) == Delegate<void()>([] {}));
    // Bound methods compare by object and method, which lets code remove a handler by binding it
    // again.
    EXPECT_EQ(Delegate<void()>::Bind(&a, &Counter::Hit), Delegate<void()>::Bind(&a, &Counter::Hit));
    EXPECT_FALSE(Delegate<void()>::Bind(&a, &Counter::Hit) == Delegate<void()>::Bind(&b, &Counter::Hit));
    EXPECT_FALSE(Delegate<void()>::Bind(&a, &Counter::Hit) == Delegate<void()>::Bind(&a, &Counter::Other));
    EXPECT_TRUE(Delegate<void()>() == nullptr);
}

TEST(Delegate, MulticastRunsInOrderAndRemovesTheLastMatch) {
    std::string trace;
    Delegate<int()> x([&] {
        trace += "x";
        return 1;
    });
    Delegate<int()> y([&] {
        trace += "y";
        return 2;
    });
    Delegate<int()> list;
    list += x;
    list += y;
    list += x;
    // The list returns the result of its last entry: x, y, x ends with x and gives 1.
    EXPECT_EQ(list.Invoke(), 1);
    EXPECT_EQ(trace, "xyx");
    // Takes out the later x and leaves x, y, which returns 2; dropping the first would leave y, x
    // and return 1.
    list -= x;
    trace.clear();
    EXPECT_EQ(list.Invoke(), 2);
    EXPECT_EQ(trace, "xy");
    list -= x;
    list -= y;
    EXPECT_TRUE(list.IsNull());
    EXPECT_EQ(list.Invoke(), 0);
}

TEST(Delegate, NullFunctionPointerGivesEmptyDelegate) {
    void (*none)() = nullptr;
    EXPECT_TRUE(Delegate<void()>(none).IsNull());
}

}  // namespace
}  // namespace Engine
