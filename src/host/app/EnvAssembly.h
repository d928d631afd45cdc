#pragma once

#include <memory>

#include "base/Markers.h"
#include "platform/engine/system/Assembly.h"

namespace Quorvalin::Framework {

/// The host's modules of code, found by name among the loaded ones at the first use of the class.
/// The host itself reads none of them. Main thread.
class EnvAssembly {
public:
    EnvAssembly() = delete;

    /// The module of the game's host code; null, with the engine error "Engine scripts assembly not
    /// found!", when it is not loaded.
    QV_PROPERTY static std::shared_ptr<Engine::Assembly> Scripts();
    /// The editor's module; null in a player.
    QV_PROPERTY static std::shared_ptr<Engine::Assembly> Editor();
    /// The module "_Export_Game.Runtime"; null when it is not loaded.
    QV_PROPERTY static std::shared_ptr<Engine::Assembly> Export();
};

}  // namespace Quorvalin::Framework
