#pragma once

#include <functional>

#include "base/Markers.h"

namespace Engine {

/// Runs frames. One frame: the main thread's queue is drained; new scene objects join the scene;
/// first-frame steps; fixed physics steps for the game time gathered so far (at most
/// Time::MaxPhysicsSteps); first-frame steps of components made meanwhile; frame steps; routines
/// and timed calls; late frame steps; deferred destruction; the render step; the profiler's frame
/// ends.
///
/// Tests drive it with RunFrame; the host with Run, which paces frames to
/// Application::TargetFrameRate unless a fixed frame delta is set. Main thread only.
class QV_NO_SCRIPT FrameLoop {
public:
    /// Runs one frame of `aUnscaledDelta` seconds (clamped to 0..Time::MaximumDeltaTime).
    /// A call from inside a frame is refused with an error.
    static void RunFrame(double aUnscaledDelta);
    /// Runs one frame as long as the clock says since the last one began (the fixed frame delta
    /// when one is set), then sleeps out the rest of the target frame time.
    static void Step();
    /// Steps until Application::Quit, or `aMaxFrames` frames when that is 0 or more; then gives
    /// the quit notice. Returns the exit code.
    static int Run(int aMaxFrames = -1);

    /// Game time of every frame when above 0 (headless runs, tests): the clock is not read for
    /// deltas and nothing sleeps. Default 0.
    static double FixedFrameDelta();
    static void FixedFrameDelta(double aSeconds);
    /// Replaces the sleep of frame pacing (seconds); null restores a real sleep.
    static void SetSleeper(std::function<void(double)> aSleep);

    /// Installs the step that draws the frame (the renderer does, when its device opens); null
    /// removes it. It runs after deferred destruction; what it throws is logged.
    static void SetRenderStep(std::function<void()> aRender);
    /// Installs the simulation that runs after the components' part of each fixed physics step
    /// (the physics library does, when its first body or collider appears); null removes it. What
    /// it throws is logged.
    static void SetSimulationStep(std::function<void()> aSimulate);

    /// Back to a fresh engine: every object destroyed (with its steps), routines, time, the
    /// application state and the profiler cleared. The clock and sleeper stay.
    static void Reset();
};

}  // namespace Engine
