#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/WeakCache.h"

namespace Engine {
namespace {

TEST(WeakCacheTest, HeldValuesAreFoundAndKeysOfValuesGoneAreSweptAsTheCacheGrows) {
    WeakCache<int, int> cache;
    auto kept = std::make_shared<int>(7);
    cache.Put(0, kept);
    // Rounds of values put under new keys and let go, as a sheet loaded again after each restart.
    for (int round = 0; round < 100; ++round) {
        std::vector<std::shared_ptr<int>> held;
        for (int i = 0; i < 10; ++i) {
            held.push_back(std::make_shared<int>(i));
            cache.Put(1 + round * 10 + i, held.back());
        }
        EXPECT_EQ(*cache.Find(1 + round * 10 + 3), 3);
    }
    EXPECT_LE(cache.Size(), 40u) << "1,001 keys put, 11 values alive at most";
    EXPECT_EQ(cache.Find(0), kept);
    EXPECT_EQ(cache.Find(5), nullptr) << "a value gone";
    EXPECT_EQ(cache.Find(-1), nullptr) << "a key never put";
}

}  // namespace
}  // namespace Engine
