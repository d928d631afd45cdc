/*
 * Moves work between threads in two ways: a queue that Post fills and Drain empties, and a pool
 * whose workers take jobs from a shared deque. Both guard their container with a mutex and run the
 * work after releasing it, so a running item may post or submit more without deadlock. An
 * exception from a queue item reaches Drain's caller, while one from a pool job is printed to
 * stderr and the worker goes on.
 */
#include "base/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

namespace Engine {
namespace {

struct MainQueue {
    std::mutex lock;
    std::vector<std::function<void()>> items;
    std::atomic<std::thread::id> owner{};
};

MainQueue& Queue() {
    static MainQueue queue;
    return queue;
}

}  // namespace

void MainThread::Adopt() { Queue().owner.store(std::this_thread::get_id()); }

bool MainThread::IsCurrent() {
    auto& q = Queue();
    std::thread::id none{};
    // The first thread that asks becomes the main thread unless one was adopted.
    q.owner.compare_exchange_strong(none, std::this_thread::get_id());
    return q.owner.load() == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> aWork) {
    if (!aWork) return;
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    q.items.push_back(std::move(aWork));
}

size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        auto& q = Queue();
        std::lock_guard guard(q.lock);
        batch.swap(q.items);
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // The rest of the batch goes back to the front of the queue, for the next Drain.
            auto& q = Queue();
            std::lock_guard guard(q.lock);
            // If B throws in a batch of A, B, C, only C returns, ahead of anything A or B posted
            // meanwhile; B is not retried.
            q.items.insert(q.items.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                           std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return batch.size();
}

size_t MainThread::Pending() {
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    return q.items.size();
}

ThreadPool::ThreadPool(unsigned aThreads) {
    aThreads = std::max(1u, aThreads);
    for (unsigned i = 0; i < aThreads; ++i) mThreads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

ThreadPool& ThreadPool::Shared() {
    // hardware_concurrency may report 0 when the count is unknown; the clamp turns that into 2.
    static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    return pool;
}

bool ThreadPool::Submit(std::function<void()> aJob) {
    {
        std::lock_guard guard(mLock);
        if (mStopping) return false;
        mJobs.push_back(std::move(aJob));
    }
    mWake.notify_one();
    return true;
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard guard(mLock);
        if (mStopping && mThreads.empty()) return;
        // Set under the lock so that a worker between testing the predicate and going to sleep
        // cannot miss the wake-up.
        mStopping = true;
    }
    mWake.notify_all();
    for (auto& t : mThreads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    mThreads.clear();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(mLock);
            mWake.wait(guard, [this] { return mStopping || !mJobs.empty(); });
            // The wait ends with an empty deque only when stopping, so jobs queued before the
            // shutdown still run.
            if (mJobs.empty()) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "worker job failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "worker job failed\n");
        }
    }
}

}  // namespace Engine
