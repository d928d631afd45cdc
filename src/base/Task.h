#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/Dispatch.h"
#include "base/Error.h"

namespace Engine {

/// Work that finishes later, usually on a worker, whose continuations run on the main thread.
///
/// A Task is a handle to shared state: copies see the same result. It finishes once, with a value
/// or an error, from any thread; each continuation given to Then runs on the main thread at the
/// next MainThread::Drain after both the task has finished and Then was called.
template <class T = void>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    /// An unfinished task; finish it with SetResult or SetError.
    Task() : mState(std::make_shared<State>()) {}

    /// Runs `aWork` on the shared thread pool; its return value or exception finishes the task.
    template <class F>
    static Task Run(F&& aWork) {
        Task task;
        bool queued = ThreadPool::Shared().Submit([task, work = std::forward<F>(aWork)]() mutable {
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                    task.SetResult();
                } else {
                    task.SetResult(work());
                }
            } catch (...) {
                task.SetError(std::current_exception());
            }
        });
        if (!queued) task.SetError(std::make_exception_ptr(Error("the thread pool has shut down")));
        return task;
    }

    /// A task that has already finished with `aValue`.
    template <class... V>
    static Task FromResult(V&&... aValue) {
        Task task;
        task.SetResult(std::forward<V>(aValue)...);
        return task;
    }

    /// Finishes with a value. Returns false when the task had already finished. Any thread.
    template <class... V>
    bool SetResult(V&&... aValue) const {
        return Finish([&](State& s) { s.value.emplace(std::forward<V>(aValue)...); });
    }
    /// Finishes with an error. Returns false when the task had already finished. Any thread.
    bool SetError(std::exception_ptr aError) const {
        return Finish([&](State& s) { s.error = std::move(aError); });
    }

    bool IsDone() const {
        std::lock_guard guard(mState->lock);
        return mState->done;
    }
    bool IsFaulted() const {
        std::lock_guard guard(mState->lock);
        return mState->done && mState->error;
    }
    /// The value; valid once IsDone() and not IsFaulted().
    const Value& Result() const { return *mState->value; }
    std::exception_ptr Exception() const {
        std::lock_guard guard(mState->lock);
        return mState->error;
    }

    /// Runs `aNext` on the main thread once the task has finished.
    void Then(std::function<void(const Task&)> aNext) const {
        if (!aNext) return;
        {
            std::lock_guard guard(mState->lock);
            if (!mState->done) {
                mState->next.push_back(std::move(aNext));
                return;
            }
        }
        MainThread::Post([task = *this, next = std::move(aNext)] { next(task); });
    }

private:
    struct State {
        std::mutex lock;
        bool done = false;
        std::optional<Value> value;
        std::exception_ptr error;
        std::vector<std::function<void(const Task&)>> next;
    };

    template <class F>
    bool Finish(F&& aSet) const {
        std::vector<std::function<void(const Task&)>> next;
        {
            std::lock_guard guard(mState->lock);
            if (mState->done) return false;
            aSet(*mState);
            mState->done = true;
            next.swap(mState->next);
        }
        for (auto& n : next) MainThread::Post([task = *this, n = std::move(n)] { n(task); });
        return true;
    }

    std::shared_ptr<State> mState;
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

}  // namespace Engine
