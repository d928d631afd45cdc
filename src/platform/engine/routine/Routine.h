#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "base/Markers.h"
#include "platform/engine/routine/RoutineWait.h"

namespace Engine {

/// A routine over frames: a C++ coroutine that a component starts and the frame loop resumes.
///
///     Routine Blink(Renderer& aRenderer) {
///         for (;;) {
///             aRenderer.Enabled(!aRenderer.Enabled());
///             co_await Routine::Seconds(0.5);
///         }
///     }
///     int id = component.StartRoutine(Blink(renderer));
///
/// It runs at once up to its first co_await, and is then resumed in the routine phase of a later
/// frame (after the frame steps, before the late steps) once what it waits for has come. It ends
/// when its body returns, when it is stopped, or when its component is disabled or destroyed; an
/// exception that leaves it is logged and ends it. Main thread only.
class QV_NO_SCRIPT Routine {
public:
    class promise_type {
    public:
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { mError = std::current_exception(); }

        void Suspend(const RoutineWait& aWait) { mWait.emplace(aWait); }
        /// The wait of the last suspension; empty before the first.
        std::optional<RoutineWait>& Wait() { return mWait; }
        /// What escaped the body, if anything.
        std::exception_ptr TakeError() { return std::exchange(mError, nullptr); }

    private:
        std::optional<RoutineWait> mWait;
        std::exception_ptr mError;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& aOther) noexcept : mHandle(std::exchange(aOther.mHandle, nullptr)) {}
    Routine& operator=(Routine&& aOther) noexcept {
        if (this != &aOther) {
            Reset();
            mHandle = std::exchange(aOther.mHandle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(mHandle); }
    /// Hands the coroutine over; the Routine is empty afterwards.
    Handle Release() { return std::exchange(mHandle, nullptr); }

    /// Resumes in the first frame after the current one.
    static RoutineWait NextFrame() { return {RoutineWait::Kind::NextFrame, 1}; }
    /// Resumes `aCount` frames after the current one (at least one).
    static RoutineWait Frames(int aCount) { return {RoutineWait::Kind::Frames, static_cast<double>(aCount)}; }
    /// Resumes in the first frame at least `aSeconds` of game (scaled) time later.
    static RoutineWait Seconds(double aSeconds) { return {RoutineWait::Kind::GameSeconds, aSeconds}; }
    /// Resumes in the first frame at least `aSeconds` of real time later.
    static RoutineWait RealSeconds(double aSeconds) { return {RoutineWait::Kind::RealSeconds, aSeconds}; }
    /// Resumes in the first later frame in whose routine phase `aCondition` holds.
    static RoutineWait Until(std::function<bool()> aCondition) {
        return {RoutineWait::Kind::Until, 0, std::move(aCondition)};
    }

private:
    explicit Routine(Handle aHandle) : mHandle(aHandle) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = nullptr;
    }

    Handle mHandle;
};

}  // namespace Engine
