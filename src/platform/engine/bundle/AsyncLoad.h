#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/Object.h"

namespace Engine {

/// A load that runs on the engine's loader threads. Waiting loads start in order of priority
/// (highest first, then in the order they were made); the priority may change while a load waits.
/// Waiting for a load that has not started runs it on the waiting thread.
class AsyncLoad : public Object {
public:
    ~AsyncLoad() override;

    /// True once the load has ended, with or without a result. Any thread.
    QV_PROPERTY bool IsDone() const { return mState.load(std::memory_order_acquire) == kDone; }
    QV_PROPERTY int Priority() const { return mPriority.load(std::memory_order_relaxed); }
    QV_PROPERTY void Priority(int aPriority) { mPriority.store(aPriority, std::memory_order_relaxed); }
    /// Blocks until the load has ended.
    void Wait();

    /// Number of loader threads (fixed for the process).
    QV_NO_SCRIPT static int LoaderThreadCount();

protected:
    AsyncLoad();
    /// Queues the load; called once by the maker.
    void Start();
    /// The work itself, on a loader thread or on a waiting thread.
    virtual void Execute() = 0;

private:
    friend class LoaderQueue;
    enum : int { kQueued, kRunning, kDone };
    void RunNow();

    std::atomic<int> mState{kQueued};
    std::atomic<int> mPriority{0};
    uint64_t mSequence = 0;
    std::mutex mDoneLock;
    std::condition_variable mDoneSignal;
};

}  // namespace Engine
