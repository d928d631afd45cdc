#pragma once

#include <optional>
#include <string>

#include "base/Markers.h"

namespace Engine {

/// Where a script environment's modules come from. Called on the main thread only. The engine's
/// own seam: a loader that scripts use shows these operations itself.
class QV_NO_SCRIPT IModuleLoader {
public:
    virtual ~IModuleLoader() = default;
    /// True when a module file exists at `aPath` (a path such as "Game/Game.js").
    virtual bool FileExists(const std::string& aPath) = 0;
    /// The module's text, or nothing when it cannot be read. `aDebugPath` may name the file for stack traces.
    virtual std::optional<std::string> ReadFile(const std::string& aPath, std::string& aDebugPath) = 0;
};

}  // namespace Engine
