#pragma once

#include "base/Markers.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

/// The main thread's work queue: any thread posts, the main thread drains it once per frame.
class QV_NO_SCRIPT MainThread {
public:
    /// Makes the calling thread the main thread (the first thread that asks is by default).
    static void Adopt();
    static bool IsCurrent();
    /// Queues `aWork` for the next Drain. Any thread may call this.
    static void Post(std::function<void()> aWork);
    /// Runs what was queued before the call, in order, on the main thread. Work queued meanwhile
    /// waits for the next Drain. Returns the number of items run. An exception from an item ends the
    /// drain and reaches the caller; the items after it stay queued, in order, for the next Drain.
    static size_t Drain();
    /// Number of items waiting.
    static size_t Pending();
};

/// A fixed set of worker threads for short jobs. Jobs own their state and hand results to the main
/// thread through MainThread::Post (Task does that for them).
class QV_NO_SCRIPT ThreadPool {
public:
    explicit ThreadPool(unsigned aThreads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// The process's pool, made on first use. Shutdown() at quit joins its threads.
    static ThreadPool& Shared();
    /// Runs `aJob` on a worker. After Shutdown the job is dropped and false is returned.
    bool Submit(std::function<void()> aJob);
    /// Lets queued jobs finish, then joins every thread. Later Submit calls are refused.
    void Shutdown();

private:
    void Work();

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mJobs;
    std::vector<std::thread> mThreads;
    bool mStopping = false;
};

}  // namespace Engine
