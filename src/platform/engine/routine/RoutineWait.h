#pragma once

#include <coroutine>
#include <functional>

#include "base/Markers.h"

namespace Engine {

/// What a suspended routine waits for; made by the static functions of Routine and awaited with
/// co_await inside a routine.
class QV_NO_SCRIPT RoutineWait {
public:
    enum class Kind : uint8_t { NextFrame, Frames, GameSeconds, RealSeconds, Until };

    RoutineWait(Kind aKind, double aAmount, std::function<bool()> aCondition = {})
        : mKind(aKind), mAmount(aAmount), mCondition(std::move(aCondition)) {}

    Kind GetKind() const { return mKind; }
    /// Frames or seconds.
    double Amount() const { return mAmount; }
    const std::function<bool()>& Condition() const { return mCondition; }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> aHandle) {
        aHandle.promise().Suspend(*this);
    }
    void await_resume() const noexcept {}

private:
    Kind mKind;
    double mAmount;
    std::function<bool()> mCondition;
};

}  // namespace Engine
