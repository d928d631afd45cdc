/*
 * Drives the engine frame by frame: Run repeats Step, and Step measures the time since its last
 * start, calls RunFrame and then sleeps if a frame rate is set. RunFrame writes the frame's time
 * into Time, walks the components' steps in a fixed order and hands its measurements to the
 * profiler. The loop state holds the installed callbacks, the game time not yet spent on physics
 * steps and the start of the last Step. Exceptions from queued work, simulation and rendering are
 * logged, and the frame goes on.
 */
#include "platform/engine/time/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/routine/RoutineScheduler.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/system/MemoryStats.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/system/ProfilerRecorder.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::time_point aFrom, Clock::time_point aTo) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(aTo - aFrom).count());
}

/// Times of one frame's parts, measured on the main thread, in nanoseconds.
struct FrameTimes {
    // Covers RunFrame up to publishing, so it also holds time that no other figure here counts,
    // such as queued work and routines.
    double frame = 0;
    double render = 0;
    double update = 0;
    double fixedUpdate = 0;
    double lateUpdate = 0;
};

/// Hands the frame's own figures to the profiler under the names its readers ask for. Rendering
/// runs on the main thread here, so "Render Thread" is the time of the frame's render step.
void PublishFrameCounters(const FrameTimes& aTimes) {
    static const std::string kMain = "Main Thread", kRender = "Render Thread",
                             kUpdate = "Update.ScriptRunBehaviourUpdate", kFixed = "FixedBehaviourUpdate",
                             kLate = "PreLateUpdate.ScriptRunBehaviourLateUpdate", kSystem = "System Used Memory",
                             kTotalUsed = "Total Used Memory", kTotalReserved = "Total Reserved Memory";
    if (!Profiler::Enabled()) return;
    Profiler::SetCounter(kMain, aTimes.frame);
    Profiler::SetCounter(kRender, aTimes.render);
    Profiler::SetCounter(kUpdate, aTimes.update);
    Profiler::SetCounter(kFixed, aTimes.fixedUpdate);
    Profiler::SetCounter(kLate, aTimes.lateUpdate);
    // Memory is read only while a recorder asks for figures: the allocator's statistics walk its arenas.
    if (ProfilerRecorder::ActiveCount() == 0) return;
    Profiler::SetCounter(kSystem, static_cast<double>(MemoryStats::ResidentMemory()));
    Profiler::SetCounter(kTotalUsed, static_cast<double>(MemoryStats::TotalAllocatedMemory()));
    Profiler::SetCounter(kTotalReserved, static_cast<double>(MemoryStats::TotalReservedMemory()));
}

struct LoopState {
    std::function<void(double)> sleep;
    std::function<void()> render;
    std::function<void()> simulate;
    double fixedFrameDelta = 0;
    // Game time gathered but not yet simulated; less than one fixed step is left after a frame.
    double accumulator = 0;
    double lastStart = 0;
    bool started = false;
    bool inFrame = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

}  // namespace

void FrameLoop::RunFrame(double aUnscaledDelta) {
    auto& state = State();
    // Nesting would advance time and walk the steps a second time within one frame.
    if (state.inFrame) {
        EngineLog::Error("RunFrame was called from inside a frame");
        return;
    }
    state.inFrame = true;
    FrameTimes times;
    const Clock::time_point frameStart = Clock::now();
    auto& runtime = SceneRuntime::Get();
    {
        SceneRuntime::Busy busy;
        // A negative delta becomes 0, and with the default limit a delta of 2 s counts as 0.3333
        // s.
        Time::BeginFrame(std::clamp(aUnscaledDelta, 0.0, static_cast<double>(Time::MaximumDeltaTime())));
        try {
            MainThread::Drain();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "main-thread work");
        }
        runtime.AdoptPending();
        auto start = [](Component& aComponent) { aComponent.Start(); };
        auto Walk = [&runtime](ComponentStep aStep) {
            runtime.Steps(aStep).Walk([aStep](Component& aComponent) { aComponent.Run(aStep); });
        };
        runtime.Steps(ComponentStep::FirstFrame).Walk(start, true);

        const double fixed = Time::FixedDeltaTime();
        // Read before BeginPhysicsStep, since DeltaTime gives the fixed step from there until
        // EndPhysicsSteps.
        state.accumulator += Time::DeltaTime();
        int steps = 0;
        Time::BeginPhysicsStep();
        const Clock::time_point fixedStart = Clock::now();
        // The tolerance lets a step run when rounding leaves the sum just short of it. With a 0.02
        // s step, a first frame of 0.05 s runs 2 steps and leaves about 0.01; the next such frame
        // runs 3.
        while (state.accumulator + 1e-9 >= fixed && steps < Time::MaxPhysicsSteps()) {
            Walk(ComponentStep::PhysicsStep);
            if (state.simulate) {
                try {
                    state.simulate();
                } catch (...) {
                    EngineLog::Exception(std::current_exception(), "simulation step");
                }
            }
            state.accumulator -= fixed;
            ++steps;
        }
        times.fixedUpdate = Nanoseconds(fixedStart, Clock::now());
        Time::EndPhysicsSteps();
        // Time beyond the step limit is dropped, not carried into later frames.
        if (state.accumulator + 1e-9 >= fixed) state.accumulator = std::fmod(state.accumulator, fixed);
        // Fmod can return a value within the tolerance of a whole step, which would count as one
        // more step next frame, hence the 0. With the defaults, a first frame of 0.3333 s runs 8
        // steps, leaves 0.1733, and fmod keeps about 0.0133.
        if (state.accumulator + 1e-9 >= fixed) state.accumulator = 0;

        // Components made during the physics steps get their first-frame step here, before their
        // first frame step.
        runtime.Steps(ComponentStep::FirstFrame).Walk(start, true);
        const Clock::time_point updateStart = Clock::now();
        Walk(ComponentStep::Frame);
        const Clock::time_point updateEnd = Clock::now();
        times.update = Nanoseconds(updateStart, updateEnd);
        RoutineScheduler::Main().Run();
        const Clock::time_point lateStart = Clock::now();
        Walk(ComponentStep::LateFrame);
        times.lateUpdate = Nanoseconds(lateStart, Clock::now());
        runtime.RunDeferredDestruction();
    }
    if (state.render) {
        const Clock::time_point renderStart = Clock::now();
        try {
            state.render();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "render step");
        }
        times.render = Nanoseconds(renderStart, Clock::now());
    }
    times.frame = Nanoseconds(frameStart, Clock::now());
    PublishFrameCounters(times);
    Profiler::EndFrame();
    state.inFrame = false;
}

void FrameLoop::Step() {
    auto& state = State();
    const double now = Time::ClockNow();
    // The first Step, also after a Reset, has no earlier start to measure from and gets 0.
    double delta = state.fixedFrameDelta > 0 ? state.fixedFrameDelta : state.started ? now - state.lastStart : 0;
    state.lastStart = now;
    state.started = true;
    RunFrame(delta);
    const int rate = Application::TargetFrameRate();
    if (state.fixedFrameDelta > 0 || rate <= 0) return;
    // Measured from the frame's start, so work shortens the sleep: at 60 frames per second, a
    // frame that took 0.006 s sleeps about 0.0107 s. A late frame does not sleep.
    const double wait = state.lastStart + 1.0 / rate - Time::ClockNow();
    if (wait <= 0) return;
    if (state.sleep)
        state.sleep(wait);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int FrameLoop::Run(int aMaxFrames) {
    // Quit is checked before each frame, so a Quit made before Run gives no frames, yet the quit
    // notice still follows.
    for (int frames = 0; !Application::IsQuitting() && (aMaxFrames < 0 || frames < aMaxFrames); ++frames) Step();
    Application::NotifyQuit();
    return Application::ExitCode();
}

double FrameLoop::FixedFrameDelta() { return State().fixedFrameDelta; }

void FrameLoop::FixedFrameDelta(double aSeconds) { State().fixedFrameDelta = std::max(0.0, aSeconds); }

void FrameLoop::SetSleeper(std::function<void(double)> aSleep) { State().sleep = std::move(aSleep); }

void FrameLoop::SetRenderStep(std::function<void()> aRender) { State().render = std::move(aRender); }

void FrameLoop::SetSimulationStep(std::function<void()> aSimulate) { State().simulate = std::move(aSimulate); }

void FrameLoop::Reset() {
    // Objects go first; the calls after this clear the routines, handlers and time settings that
    // their last steps may leave behind.
    SceneManager::Reset();
    RoutineScheduler::Main().Clear();
    SceneRuntime::Get().Clear();
    Application::Restart();
    Time::Restart();
    Profiler::Reset();
    auto& state = State();
    state.fixedFrameDelta = 0;
    state.accumulator = 0;
    state.started = false;
}

}  // namespace Engine
