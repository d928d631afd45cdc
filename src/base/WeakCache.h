#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "base/Markers.h"

namespace Engine {

/// Values made once per key and shared while anyone holds them: the cache holds each weakly. Keys of
/// values that are gone are swept out whenever the cache has doubled since the last sweep, so a cache
/// whose keys never come back (ids of objects loaded again) stays as large as what is alive.
/// One thread.
template <class K, class V>
class QV_NO_SCRIPT WeakCache {
public:
    /// The value of `aKey` while somebody holds it; else null.
    std::shared_ptr<V> Find(const K& aKey) const {
        const auto it = mEntries.find(aKey);
        return it == mEntries.end() ? nullptr : it->second.lock();
    }

    void Put(const K& aKey, const std::shared_ptr<V>& aValue) {
        if (mEntries.size() >= mSweepAt) {
            std::erase_if(mEntries, [](const auto& aEntry) { return aEntry.second.expired(); });
            mSweepAt = std::max(kFirstSweep, 2 * mEntries.size());
        }
        mEntries[aKey] = aValue;
    }

    /// Entries, those of values gone included until the next sweep.
    size_t Size() const { return mEntries.size(); }

private:
    static constexpr size_t kFirstSweep = 16;

    std::unordered_map<K, std::weak_ptr<V>> mEntries;
    size_t mSweepAt = kFirstSweep;
};

}  // namespace Engine
