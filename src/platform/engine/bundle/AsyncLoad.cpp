/*
 * Runs loads on a small set of threads fed from one shared queue. Start pushes a load, a worker
 * takes the best one out and RunNow carries it through to done; Wait may instead take a load that
 * is still queued and run it on the calling thread. Removal under the queue's lock decides which
 * of the two gets it.
 */
#include "platform/engine/bundle/AsyncLoad.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/core/EngineLog.h"

namespace Engine {

// The loader threads and their waiting loads.
class LoaderQueue {
public:
    static constexpr int kThreads = 2;

    static LoaderQueue& Get() {
        static LoaderQueue queue;
        return queue;
    }

    void Push(std::shared_ptr<AsyncLoad> aLoad) {
        {
            std::lock_guard lock(mLock);
            aLoad->mSequence = mNextSequence++;
            mWaiting.push_back(std::move(aLoad));
            // The threads start with the first load, so a process that loads nothing has none.
            if (mThreads.empty())
                for (int i = 0; i < kThreads; ++i) mThreads.emplace_back([this] { Work(); });
        }
        mWake.notify_one();
    }

    // Takes `aLoad` out of the queue when it still waits there.
    bool Claim(AsyncLoad* aLoad) {
        std::lock_guard lock(mLock);
        auto it = std::find_if(mWaiting.begin(), mWaiting.end(), [&](auto& l) { return l.get() == aLoad; });
        if (it == mWaiting.end()) return false;
        mWaiting.erase(it);
        return true;
    }

    ~LoaderQueue() {
        {
            std::lock_guard lock(mLock);
            mStopping = true;
        }
        mWake.notify_all();
        for (auto& thread : mThreads) thread.join();
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<AsyncLoad> next;
            {
                std::unique_lock lock(mLock);
                mWake.wait(lock, [&] { return mStopping || !mWaiting.empty(); });
                // A stop alone does not end the thread: loads still waiting are run first.
                if (mWaiting.empty()) return;
                // The highest priority wins, then the lowest sequence: priority 5 made third goes
                // before priority 0 made first. Priorities are read at each pick, so late changes
                // count.
                auto best = std::max_element(mWaiting.begin(), mWaiting.end(), [](auto& a, auto& b) {
                    int pa = a->Priority(), pb = b->Priority();
                    return pa != pb ? pa < pb : a->mSequence > b->mSequence;
                });
                next = std::move(*best);
                mWaiting.erase(best);
            }
            next->RunNow();
        }
    }

    std::mutex mLock;
    std::condition_variable mWake;
    std::vector<std::shared_ptr<AsyncLoad>> mWaiting;
    std::vector<std::thread> mThreads;
    uint64_t mNextSequence = 0;
    bool mStopping = false;
};

AsyncLoad::AsyncLoad() = default;
AsyncLoad::~AsyncLoad() = default;

int AsyncLoad::LoaderThreadCount() { return LoaderQueue::kThreads; }

void AsyncLoad::Start() { LoaderQueue::Get().Push(std::static_pointer_cast<AsyncLoad>(shared_from_this())); }

void AsyncLoad::RunNow() {
    int expected = kQueued;
    // Only the first caller moves the state on from queued, so Execute runs at most once.
    if (!mState.compare_exchange_strong(expected, kRunning)) return;
    try {
        Execute();
    } catch (...) {
        EngineLog::Exception(std::current_exception(), "asynchronous load failed");
    }
    {
        // Changed under the lock, so a waiter cannot miss the signal between its check and its
        // sleep.
        std::lock_guard lock(mDoneLock);
        mState.store(kDone, std::memory_order_release);
    }
    mDoneSignal.notify_all();
}

void AsyncLoad::Wait() {
    if (IsDone()) return;
    if (LoaderQueue::Get().Claim(this)) {
        RunNow();
        return;
    }
    std::unique_lock lock(mDoneLock);
    mDoneSignal.wait(lock, [&] { return IsDone(); });
}

}  // namespace Engine
