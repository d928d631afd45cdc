#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorvalin::Framework::Core {

/// Reuses short-lived objects: idle objects wait on a last-in-first-out stack, and every object
/// handed back runs the pool's reset action first.
///
/// New, Restore, Clear and Snapshot may be called from any thread at once; the reset action runs on
/// the thread that calls Restore. T has a public constructor without parameters.
template <class T>
class ObjectPool {
public:
    using ResetAction = std::function<void(T&)>;

    /// An empty pool; `aResetAction` may be empty. The size argument is accepted and not used:
    /// nothing is made in advance.
    explicit ObjectPool(ResetAction aResetAction = {}, int aIntialBufferSize = 0)
        : mResetAction(std::move(aResetAction)) {
        (void)aIntialBufferSize;
    }

    /// When set, nothing is kept: New always makes a fresh object, Restore drops it after the reset.
    bool Disable = false;

    /// The most recently restored idle object, or a fresh one.
    std::shared_ptr<T> New() {
        if (!Disable) {
            std::lock_guard guard(mLock);
            if (!mObjectStack.empty()) {
                std::shared_ptr<T> object = std::move(mObjectStack.back());
                mObjectStack.pop_back();
                return object;
            }
        }
        return std::make_shared<T>();
    }

    /// Runs the reset action on the object, then keeps it (unless Disable is set). Null is ignored.
    /// The pool does not check for an object restored twice: it is then kept twice.
    void Restore(std::shared_ptr<T> aPoolObject) {
        if (!aPoolObject) return;
        if (mResetAction) mResetAction(*aPoolObject);
        if (Disable) return;
        std::lock_guard guard(mLock);
        mObjectStack.push_back(std::move(aPoolObject));
    }

    /// Drops every idle object.
    void Clear() {
        std::vector<std::shared_ptr<T>> dropped;
        std::lock_guard guard(mLock);
        dropped.swap(mObjectStack);
    }

    /// The idle objects as they stand now, the next one New would give first.
    std::vector<std::shared_ptr<T>> Snapshot() const {
        std::lock_guard guard(mLock);
        return {mObjectStack.rbegin(), mObjectStack.rend()};
    }

private:
    mutable std::mutex mLock;
    std::vector<std::shared_ptr<T>> mObjectStack;
    ResetAction mResetAction;
};

}  // namespace Quorvalin::Framework::Core
