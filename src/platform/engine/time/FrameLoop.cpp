#include "platform/engine/time/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/routine/RoutineScheduler.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

struct LoopState {
    std::function<void(double)> sleep;
    std::function<void()> render;
    std::function<void()> simulate;
    double fixedFrameDelta = 0;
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
    if (state.inFrame) {
        EngineLog::Error("RunFrame was called from inside a frame");
        return;
    }
    state.inFrame = true;
    auto& runtime = SceneRuntime::Get();
    {
        SceneRuntime::Busy busy;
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
        state.accumulator += Time::DeltaTime();
        int steps = 0;
        Time::BeginPhysicsStep();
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
        Time::EndPhysicsSteps();
        // Time beyond the step limit is dropped, not carried into later frames.
        if (state.accumulator + 1e-9 >= fixed) state.accumulator = std::fmod(state.accumulator, fixed);
        if (state.accumulator + 1e-9 >= fixed) state.accumulator = 0;

        runtime.Steps(ComponentStep::FirstFrame).Walk(start, true);
        Walk(ComponentStep::Frame);
        RoutineScheduler::Main().Run();
        Walk(ComponentStep::LateFrame);
        runtime.RunDeferredDestruction();
    }
    if (state.render) {
        try {
            state.render();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "render step");
        }
    }
    Profiler::EndFrame();
    state.inFrame = false;
}

void FrameLoop::Step() {
    auto& state = State();
    const double now = Time::ClockNow();
    double delta = state.fixedFrameDelta > 0 ? state.fixedFrameDelta : state.started ? now - state.lastStart : 0;
    state.lastStart = now;
    state.started = true;
    RunFrame(delta);
    const int rate = Application::TargetFrameRate();
    if (state.fixedFrameDelta > 0 || rate <= 0) return;
    const double wait = state.lastStart + 1.0 / rate - Time::ClockNow();
    if (wait <= 0) return;
    if (state.sleep)
        state.sleep(wait);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int FrameLoop::Run(int aMaxFrames) {
    for (int frames = 0; !Application::IsQuitting() && (aMaxFrames < 0 || frames < aMaxFrames); ++frames) Step();
    Application::NotifyQuit();
    return Application::ExitCode();
}

double FrameLoop::FixedFrameDelta() { return State().fixedFrameDelta; }

void FrameLoop::FixedFrameDelta(double aSeconds) { State().fixedFrameDelta = std::max(0.0, aSeconds); }

void FrameLoop::SetSleeper(std::function<void(double)> aSleep) { State().sleep = std::move(aSleep); }

void FrameLoop::SetRenderStep(std::function<void()> aRender) { State().render = std::move(aRender); }

void FrameLoop::SetSimulationStep(std::function<void()> aSimulate) { State().simulate = std::move(aSimulate); }

bool FrameLoop::InFrame() { return State().inFrame; }

void FrameLoop::Reset() {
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
