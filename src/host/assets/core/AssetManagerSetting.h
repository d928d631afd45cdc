#pragma once

#include <cstdint>

#include "base/Object.h"

namespace Quorvalin::AssetManager {

/// When unreferenced bundles are unloaded. Fixed when made.
class AssetManagerSetting : public Engine::Object {
public:
    /// Seconds of game time that a bundle's count stays 0 before it may be unloaded: 3.
    QV_PROPERTY float AssetBundleUnloadDelay() const { return 3.0f; }
    /// Unloading runs only while the engine's allocated memory is above this many bytes (100 MiB);
    /// 0 or less switches it off.
    QV_PROPERTY int32_t AssetBundleUnloadMemorySize() const { return 104857600; }
};

}  // namespace Quorvalin::AssetManager
