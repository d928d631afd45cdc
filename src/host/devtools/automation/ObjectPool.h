#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Velkor {

/// A stack of free objects with no size limit. Any thread may take and return objects.
template <class T>
class QV_NO_SCRIPT ObjectPool {
public:
    explicit ObjectPool(std::function<void(T&)> aReset = nullptr) : mReset(std::move(aReset)) {}

    /// When set, New always makes a new object and Restore drops what it is given.
    bool Disable = false;

    /// A free object, or a new one made by T's parameterless constructor.
    std::unique_ptr<T> New() {
        if (!Disable) {
            std::lock_guard lock(mMutex);
            if (!mFree.empty()) {
                auto object = std::move(mFree.back());
                mFree.pop_back();
                return object;
            }
        }
        return std::make_unique<T>();
    }

    /// Resets the object and keeps it for a later New; null does nothing.
    void Restore(std::unique_ptr<T> aPoolObject) {
        if (!aPoolObject) return;
        if (mReset) mReset(*aPoolObject);
        if (Disable) return;
        std::lock_guard lock(mMutex);
        mFree.push_back(std::move(aPoolObject));
    }

    /// Free objects held now.
    size_t FreeCount() const {
        std::lock_guard lock(mMutex);
        return mFree.size();
    }

private:
    std::function<void(T&)> mReset;
    mutable std::mutex mMutex;
    std::vector<std::unique_ptr<T>> mFree;
};

}  // namespace Quorvalin::Velkor
