#pragma once

#include <functional>

#include "base/Markers.h"

namespace Engine {

/// The frame's view of time. The frame loop writes it; everyone reads it on the main thread.
///
/// Game time is scaled by TimeScale; unscaled and real time are not. Inside a physics step
/// DeltaTime is the fixed step. All lengths are in seconds.
class Time {
public:
    /// Scaled length of this frame; the fixed step inside a physics step.
    QV_PROPERTY static float DeltaTime();
    /// Length of this frame before scaling, at most MaximumDeltaTime.
    QV_PROPERTY static float UnscaledDeltaTime();
    /// Scaled time since the loop started, as of the start of this frame.
    QV_PROPERTY static double GameTime();
    /// Unscaled time since the loop started, as of the start of this frame.
    QV_PROPERTY static double UnscaledTime();
    /// Time since the loop started as the clock says it now, whatever the frames did.
    QV_PROPERTY static double RealTimeSinceStartup();
    /// Number of frames begun; 0 before the first frame, 1 during it.
    QV_PROPERTY static int FrameCount();

    /// Factor from unscaled to game time; default 1, at least 0 (0 stops physics steps).
    QV_PROPERTY static float TimeScale();
    QV_PROPERTY static void TimeScale(float aScale);
    /// Game time of one physics step; default 0.02. Values not above 0 are ignored.
    QV_PROPERTY static float FixedDeltaTime();
    QV_PROPERTY static void FixedDeltaTime(float aSeconds);
    /// Most physics steps one frame may run; default 8, at least 1. Game time beyond them is dropped.
    QV_PROPERTY static int MaxPhysicsSteps();
    QV_PROPERTY static void MaxPhysicsSteps(int aSteps);
    /// Longest unscaled frame; a longer one (after a pause, a breakpoint) counts as this long.
    /// Default 0.3333; values not above 0 are ignored.
    QV_PROPERTY static float MaximumDeltaTime();
    QV_PROPERTY static void MaximumDeltaTime(float aSeconds);
    /// True while physics steps run.
    QV_PROPERTY static bool InPhysicsStep();

    /// Replaces the clock: a monotonic reading in seconds. Null restores the steady clock.
    /// Tests step a clock of their own so that nothing sleeps.
    QV_NO_SCRIPT static void SetClock(std::function<double()> aClock);
    /// The clock's reading, in seconds.
    QV_NO_SCRIPT static double ClockNow();

private:
    friend class FrameLoop;

    /// Starts from zero: frame 0, no time, the clock's start moved to now, every setting at its default.
    static void Restart();
    static void BeginFrame(double aUnscaledDelta);
    static void BeginPhysicsStep();
    static void EndPhysicsSteps();
};

}  // namespace Engine
