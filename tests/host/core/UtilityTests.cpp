#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/core/ByteBuilder.h"
#include "host/core/ObjectPool.h"
#include "host/core/Singleton.h"

namespace Quorvalin::Framework {
namespace {

using Core::ByteBuilder;
using Core::ObjectPool;

std::string Text(const ByteBuilder& aBuilder) {
    return {reinterpret_cast<const char*>(aBuilder.Bytes().data()), static_cast<size_t>(aBuilder.Length())};
}

TEST(ByteBuilder, GrowsToTwiceTheCapacityOrToWhatIsNeededKeepingTheBytesInUse) {
    struct Case {
        int held, added, capacity;
    };
    for (const Case& c : {Case{2000, 100, 4096}, Case{2000, 5000, 7000}, Case{2000, 48, 2048}}) {
        ByteBuilder builder;
        std::vector<uint8_t> first(static_cast<size_t>(c.held));
        for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i * 7);
        builder.Append(first, 0, c.held);
        builder.Append(std::vector<uint8_t>(static_cast<size_t>(c.added), 0xAB), 0, c.added);
        EXPECT_EQ(builder.Capcity(), c.capacity) << c.added;
        EXPECT_EQ(builder.Length(), c.held + c.added);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), builder.Bytes().begin())) << "kept bytes";
        EXPECT_EQ(builder.Bytes()[static_cast<size_t>(builder.Length() - 1)], 0xAB);
    }
}

TEST(ByteBuilder, AppendsRangesAndTextAndRemovesFromTheEnd) {
    ByteBuilder builder(4);
    builder.Append(std::vector<uint8_t>{'x', 'a', 'b', 'y'}, 1, 2);
    builder.Append(std::string("\xE4\xB8\xAD-"));  // a CJK character and '-'
    EXPECT_EQ(Text(builder), "ab\xE4\xB8\xAD-");
    builder.Append(std::string("\xFFz"));  // an invalid byte is replaced, not copied
    EXPECT_EQ(Text(builder), "ab\xE4\xB8\xAD-\xEF\xBF\xBDz");
    EXPECT_THROW(builder.Append(std::vector<uint8_t>{1, 2}, 1, 2), std::exception);
    EXPECT_THROW(builder.Append(std::vector<uint8_t>{1, 2}, -1, 1), std::exception);

    int capacity = builder.Capcity();
    builder.Remove(5);
    EXPECT_EQ(Text(builder), "ab\xE4\xB8\xAD");
    builder.Remove(100);
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capcity(), capacity);
    EXPECT_EQ(builder.FreeSpace(), capacity);
    builder.Append(std::string());
    EXPECT_EQ(builder.Length(), 0);
}

struct Packet {
    int value = 0;
};

TEST(ObjectPool, ReusesRestoredObjectsLastInFirstOutAfterTheirReset) {
    int resets = 0;
    ObjectPool<Packet> pool([&](Packet& aPacket) { aPacket.value = 0, ++resets; }, 64);
    auto a = pool.New();
    auto b = pool.New();
    EXPECT_NE(a, b);
    a->value = 5;
    pool.Restore(a);
    pool.Restore(b);
    pool.Restore(nullptr);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(pool.Snapshot(), (std::vector<std::shared_ptr<Packet>>{b, a}));
    EXPECT_EQ(pool.New(), b);
    auto again = pool.New();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->value, 0);
    pool.Restore(a);
    pool.Restore(a);  // not checked: kept twice
    EXPECT_EQ(pool.Snapshot().size(), 2u);
    pool.Clear();
    EXPECT_TRUE(pool.Snapshot().empty());
}

TEST(ObjectPool, DisabledItKeepsNothingButStillResets) {
    int resets = 0;
    ObjectPool<Packet> pool([&](Packet&) { ++resets; });
    pool.Disable = true;
    auto a = pool.New();
    pool.Restore(a);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(pool.Snapshot().empty());
    EXPECT_NE(pool.New(), a);
}

TEST(ObjectPool, ThreadsShareOnePoolWithoutLosingObjects) {
    ObjectPool<Packet> pool;
    std::vector<std::thread> threads;
    std::atomic<int> made{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                auto p = pool.New();
                if (p->value == 0) p->value = ++made;
                pool.Restore(std::move(p));
            }
        });
    for (auto& t : threads) t.join();
    std::set<Packet*> distinct;
    for (auto& p : pool.Snapshot()) distinct.insert(p.get());
    EXPECT_EQ(static_cast<int>(distinct.size()), made.load()) << "every object made is idle once, and only once";
    EXPECT_LE(made.load(), 4);
}

class Counter : public Singleton<Counter> {
public:
    Counter() { ++Made(); }
    static int& Made() {
        static int made = 0;
        return made;
    }
};

TEST(Singleton, TheFirstReadMakesTheOnlyInstance) {
    EXPECT_EQ(Counter::Made(), 0);
    Counter& first = Counter::Instance();
    EXPECT_EQ(&Counter::Instance(), &first);
    EXPECT_EQ(Counter::Made(), 1);
}

}  // namespace
}  // namespace Quorvalin::Framework
