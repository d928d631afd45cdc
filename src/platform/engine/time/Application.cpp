/*
 * Keeps the application's state in one function-local object and passes the platform's pause,
 * low-memory and quit reports on to components and event handlers. Quit only records the request;
 * FrameLoop::Run polls IsQuitting between frames, then calls NotifyQuit and returns ExitCode. The
 * lock guards the exit code and the data path, while the pause state and frame rate are read and
 * written without it.
 */
#include "platform/engine/time/Application.h"

#include <atomic>
#include <mutex>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/system/Preferences.h"

namespace Engine {
namespace {

struct AppState {
    std::mutex lock;  // quit request and data path
    std::atomic<bool> quitting{false};
    int exitCode = 0;
    std::string dataPath;
    bool paused = false;
    bool quitNotified = false;
    int targetFrameRate = 0;
};

AppState& State() {
    static AppState state;
    return state;
}

// An exception from a handler is logged and goes no further, so NotifyQuit still reaches
// Preferences::Save when OnQuit fails.
template <class... A>
void RaiseGuarded(const Event<A...>& aEvent, const char* aName, A... aArgs) {
    try {
        aEvent.Raise(aArgs...);
    } catch (...) {
        EngineLog::Exception(std::current_exception(), std::string("a handler of Application.") + aName);
    }
}

}  // namespace

Event<bool> Application::OnPause;
Event<> Application::OnLowMemory;
Event<> Application::OnQuit;

void Application::Quit(int aExitCode) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    // Checked under the lock so that two threads cannot both pass: after Quit(3) and then Quit(5),
    // ExitCode gives 3.
    if (state.quitting.load()) return;
    state.exitCode = aExitCode;
    state.quitting.store(true);
}

bool Application::IsQuitting() { return State().quitting.load(); }

int Application::ExitCode() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.exitCode;
}

bool Application::IsPaused() { return State().paused; }

int Application::TargetFrameRate() { return State().targetFrameRate; }

void Application::TargetFrameRate(int aFramesPerSecond) { State().targetFrameRate = aFramesPerSecond; }

bool Application::IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::string Application::DataPath() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.dataPath;
}

void Application::DataPath(const std::string& aFolder) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.dataPath = aFolder;
}

void Application::SetPaused(bool aPaused) {
    auto& state = State();
    if (state.paused == aPaused) return;
    // Stored before the steps run, so IsPaused already gives the new state to components and
    // handlers.
    state.paused = aPaused;
    {
        SceneRuntime::Busy busy;
        SceneRuntime::Get().Steps(ComponentStep::Pause).Walk([aPaused](Component& aComponent) {
            aComponent.Run(ComponentStep::Pause, aPaused);
        });
    }
    RaiseGuarded(OnPause, "OnPause", aPaused);
}

void Application::NotifyLowMemory() { RaiseGuarded(OnLowMemory, "OnLowMemory"); }

void Application::NotifyQuit() {
    auto& state = State();
    if (state.quitNotified) return;
    state.quitNotified = true;
    {
        SceneRuntime::Busy busy;
        SceneRuntime::Get().Steps(ComponentStep::Quit).Walk([](Component& aComponent) {
            aComponent.Run(ComponentStep::Quit);
        });
    }
    RaiseGuarded(OnQuit, "OnQuit");
    // Saved last, so preferences changed in a quit step or an OnQuit handler can still be written.
    Preferences::Save();
}

void Application::Restart() {
    auto& state = State();
    {
        std::lock_guard guard(state.lock);
        state.quitting.store(false);
        state.exitCode = 0;
    }
    state.paused = false;
    state.quitNotified = false;
    state.targetFrameRate = 0;
    // Handlers must subscribe again after this; the data path is kept.
    OnPause.Clear();
    OnLowMemory.Clear();
    OnQuit.Clear();
}

}  // namespace Engine
