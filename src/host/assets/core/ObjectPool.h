#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// A bounded pool of the package's short-lived objects. While Enable is off (the default) Get makes
/// a new object and Restore drops it after recycling it. Any thread.
template <class T>
class QV_NO_SCRIPT ObjectPool {
public:
    explicit ObjectPool(int aMaxSize) : mMaxSize(aMaxSize) {}

    bool Enable() const { return mEnable.load(std::memory_order_relaxed); }
    void Enable(bool aEnable) { mEnable.store(aEnable, std::memory_order_relaxed); }

    /// A waiting object, or a new one.
    std::shared_ptr<T> Get() {
        if (Enable()) {
            std::lock_guard guard(mLock);
            if (!mObjectStack.empty()) {
                auto object = std::move(mObjectStack.back());
                mObjectStack.pop_back();
                return object;
            }
        }
        return std::make_shared<T>();
    }

    /// Recycles the object, then keeps it while the pool is on and below its size. Null is ignored.
    void Restore(const std::shared_ptr<T>& aPoolObject) {
        if (!aPoolObject) return;
        aPoolObject->Recycle();
        if (!Enable()) return;
        std::lock_guard guard(mLock);
        if (static_cast<int>(mObjectStack.size()) < mMaxSize) mObjectStack.push_back(aPoolObject);
    }

    /// Drops every waiting object without recycling it.
    void Clear() {
        std::lock_guard guard(mLock);
        mObjectStack.clear();
    }

    int FreeCount() const {
        std::lock_guard guard(mLock);
        return static_cast<int>(mObjectStack.size());
    }

private:
    std::atomic<bool> mEnable{false};
    mutable std::mutex mLock;
    std::vector<std::shared_ptr<T>> mObjectStack;  // last in, first out
    const int mMaxSize;
};

}  // namespace Quorvalin::AssetManager
