#pragma once

#include <string>

#include "base/Event.h"
#include "base/Markers.h"

namespace Engine {

/// The application's life: pause, low memory, quit and its exit code, frame pacing, the data folder.
///
/// The platform layer reports pause and low memory; the frame loop ends after the frame in which
/// Quit was asked. Events are raised on the main thread.
class Application {
public:
    /// Asks the loop to stop after the current frame; the process exits with `aExitCode`. The first
    /// request's code stands. Any thread may call this.
    static void Quit(int aExitCode = 0);
    QV_PROPERTY static bool IsQuitting();
    /// Code given to the first Quit; 0 before.
    QV_PROPERTY static int ExitCode();

    QV_PROPERTY static bool IsPaused();
    /// Frames per second the loop paces itself to; 0 or less runs unpaced. Default 0.
    QV_PROPERTY static int TargetFrameRate();
    QV_PROPERTY static void TargetFrameRate(int aFramesPerSecond);
    /// True in a build with assertions (no NDEBUG).
    QV_PROPERTY static bool IsDebugBuild();
    /// The writable data folder (preferences, logs); empty until the host sets it.
    QV_PROPERTY static std::string DataPath();
    QV_NO_SCRIPT static void DataPath(const std::string& aFolder);

    /// The platform reports that the application went to the background (true) or came back.
    /// Components hear it through their pause step first, then OnPause is raised. A repeated state
    /// is ignored. Main thread.
    QV_NO_SCRIPT static void SetPaused(bool aPaused);
    /// The platform reports memory pressure: OnLowMemory is raised. Main thread.
    QV_NO_SCRIPT static void NotifyLowMemory();
    /// Tells components (their quit step) and OnQuit's handlers that the application quits, once
    /// per quit. The frame loop calls it when it stops. Main thread.
    QV_NO_SCRIPT static void NotifyQuit();
    /// Back to a fresh start: not quitting, not paused, exit code 0, no handlers. Main thread.
    QV_NO_SCRIPT static void Restart();

    /// Raised with true when the application pauses and false when it resumes.
    static Event<bool> OnPause;
    /// Raised when the platform reports memory pressure.
    static Event<> OnLowMemory;
    /// Raised once when the application quits, after the components' quit steps.
    static Event<> OnQuit;
};

}  // namespace Engine
