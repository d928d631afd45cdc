#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Markers.h"
#include "host/core/JsIntegration.h"

namespace Quorvalin::Framework {

/// Frame timers: an action runs after an interval of scaled frame time, a given number of times.
///
/// The service is static; its instances are the timers. Each frame MainLoop's OnUpdate runs one
/// pass (Timer's pass is subscribed on its first use): a timer fires in the first pass at which
/// the scaled time of the earlier passes since its last run (or since it joined) reaches its
/// interval, so an interval of 0 fires every pass. A new timer joins at the next pass. Ids count
/// up from 1 for the whole process and are never handed out twice, also not after Clear. Timers
/// that fire in one pass run in the order of their ids. A pass allocates nothing.
///
/// Main thread, except that Execute without an immediate run may be called from any thread; every
/// action runs on the main thread.
class Timer {
public:
    /// Base size of the stack of cancelled timers kept for reuse; it is trimmed past 1.5 times this.
    static constexpr int MAXIMUM_REUSABLE_COUNT = 8;

    /// Starts a timer that runs `TimerAction` every `aInterval` seconds of frame time scaled by
    /// `aTimeScale`, `aCount` times in all (0 or less: never, until cancelled); with `aExecuteNow`
    /// the first run is at once (main thread only). Returns the new id, or -1 for a null action.
    static int Execute(const JsIntegration::ActionVoid& TimerAction, float aInterval, int aCount, bool aExecuteNow,
                       float aTimeScale);
    /// Cancels the running or waiting timer with this id; another id does nothing.
    static void Cancel(int aTimerId);
    /// Sets the time scale of the running or waiting timer with this id, from its next step.
    static void SetTimeScale(int aTimerId, float aTimeScale);
    /// Cancels every timer (an environment reset). Safe from inside a timer's action: that pass
    /// runs no further action.
    static void Clear();

    /// Timers in the live table, cancelled ones that the next pass drops included.
    QV_NO_SCRIPT static size_t LiveCount();
    /// Cancelled timers kept for reuse.
    QV_NO_SCRIPT static size_t ReusableCount();

private:
    Timer() = default;

    static void Loop(float aDeltaTime);
    static void Truncate();
    static void EnsureSubscribed();

    void Step(float aDeltaTime);
    void Trigger();
    void CancelOne();

    JsIntegration::ActionVoid OnTrigger;
    bool mActive = false;
    int mId = 0;
    float mInterval = 0;  // seconds of scaled time between runs
    int mTotlaCount = 0;
    int mCount = 0;
    float mTime = 0;  // scaled seconds since the last run
    float mTimeScale = 1;
};

}  // namespace Quorvalin::Framework
