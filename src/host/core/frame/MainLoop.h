#pragma once

#include "base/Event.h"
#include "base/Markers.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework {

/// The host's per-frame event and quit event.
///
/// One component on a hidden scene object "MainLoop" that survives scene loads, made by the first
/// use of Instance (in practice the first use of the frame timers or of the log). Each frame it
/// raises OnUpdate with the scaled frame delta; when the application quits, OnAppExit. Handlers run
/// in the order they were added; one that throws ends that frame's raise, and the engine logs it.
/// Events are raised on the main thread; handlers may be added and removed from any thread.
class MainLoop : public Engine::Component {
public:
    /// The one MainLoop, made when there is none (or it was destroyed). Main thread.
    QV_PROPERTY static MainLoop& Instance();
    /// Whether a live MainLoop exists, without making one.
    QV_PROPERTY static bool Exists();

    /// Raised every frame with the scaled frame delta in seconds.
    Engine::Event<float> OnUpdate;
    /// Raised once when the application quits.
    Engine::Event<> OnAppExit;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnQuit() override;
};

}  // namespace Quorvalin::Framework
