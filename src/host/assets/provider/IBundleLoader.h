#pragma once

#include <memory>

#include "base/Markers.h"

namespace Engine {
class AssetBundle;
}

namespace Quorvalin::AssetManager {

/// Brings one bundle into memory, at once or on the engine's loader threads. Main thread.
class QV_NO_SCRIPT IBundleLoader {
public:
    virtual ~IBundleLoader() = default;
    /// The loaded bundle; null until loaded.
    virtual std::shared_ptr<Engine::AssetBundle> assetBundle() const = 0;
    /// Loads at once and keeps the result.
    virtual std::shared_ptr<Engine::AssetBundle> SyncLoad() = 0;
    /// Blocks until the asynchronous load has ended; null without one.
    virtual std::shared_ptr<Engine::AssetBundle> WaitForAsyncLoadDone() = 0;
    /// True once the asynchronous load has ended, with or without a bundle.
    virtual bool UpdateLoad() = 0;
    virtual void OnStartLoad() = 0;
    /// After this, assetBundle holds the result.
    virtual void OnLoaded() = 0;
    /// Releases the loader's file.
    virtual void OnUnload() = 0;
};

}  // namespace Quorvalin::AssetManager
