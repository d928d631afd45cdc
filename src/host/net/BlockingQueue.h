#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Framework::Net {

/// A first-in-first-out queue that any thread may fill and drain; a taker may wait for an item.
template <class T>
class QV_NO_SCRIPT BlockingQueue {
public:
    void Add(T aItem) {
        {
            std::lock_guard guard(mLock);
            mItems.push_back(std::move(aItem));
            mCount.store(mItems.size(), std::memory_order_release);
        }
        mReady.notify_one();
    }
    /// Puts an item back ahead of every other.
    void AddFront(T aItem) {
        {
            std::lock_guard guard(mLock);
            mItems.push_front(std::move(aItem));
            mCount.store(mItems.size(), std::memory_order_release);
        }
        mReady.notify_one();
    }
    /// Appends every item of `aItems` at once, in order, and empties it.
    void AddAll(std::vector<T>& aItems) {
        if (aItems.empty()) return;
        {
            std::lock_guard guard(mLock);
            for (auto& item : aItems) mItems.push_back(std::move(item));
            mCount.store(mItems.size(), std::memory_order_release);
        }
        aItems.clear();
        mReady.notify_one();
    }
    /// Takes the first item, waiting at most `aWait` for one; false when none came in time or Wake
    /// was called meanwhile.
    bool TryTake(T& aItem, std::chrono::milliseconds aWait) {
        std::unique_lock guard(mLock);
        const unsigned wakes = mWakes;
        mReady.wait_for(guard, aWait, [&] { return !mItems.empty() || mWakes != wakes; });
        if (mItems.empty()) return false;
        aItem = std::move(mItems.front());
        mItems.pop_front();
        mCount.store(mItems.size(), std::memory_order_release);
        return true;
    }
    /// Moves up to `aMax` first items to the end of `aOut`; answers how many.
    size_t TakeUpTo(std::vector<T>& aOut, size_t aMax) {
        if (mCount.load(std::memory_order_acquire) == 0) return 0;  // the common case takes no lock
        std::lock_guard guard(mLock);
        const size_t n = std::min(aMax, mItems.size());
        for (size_t i = 0; i < n; ++i) {
            aOut.push_back(std::move(mItems.front()));
            mItems.pop_front();
        }
        mCount.store(mItems.size(), std::memory_order_release);
        return n;
    }
    std::vector<T> TakeAll() {
        std::lock_guard guard(mLock);
        std::vector<T> all(std::make_move_iterator(mItems.begin()), std::make_move_iterator(mItems.end()));
        mItems.clear();
        mCount.store(0, std::memory_order_release);
        return all;
    }
    size_t Count() const { return mCount.load(std::memory_order_acquire); }
    /// Ends every wait now, empty-handed.
    void Wake() {
        {
            std::lock_guard guard(mLock);
            ++mWakes;
        }
        mReady.notify_all();
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mReady;
    std::deque<T> mItems;
    unsigned mWakes = 0;
    std::atomic<size_t> mCount{0};  // the size, for a look without the lock
};

}  // namespace Quorvalin::Framework::Net
