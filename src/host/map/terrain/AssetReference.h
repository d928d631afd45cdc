#pragma once

#include <memory>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::SlgTerrain {

class IAssetLoader;

/// A loaded asset handed out by a terrain loader, which gets it back once, on Dispose or when the
/// handle is freed. Main thread.
class AssetReference : public Engine::Object {
public:
    AssetReference() = default;
    ~AssetReference() override;

    QV_NO_SCRIPT void Init(const std::string& aAssetKey, const std::shared_ptr<Engine::Object>& aAsset,
                           const std::shared_ptr<IAssetLoader>& aAssetLoader);
    /// Returns the asset to its loader and clears the handle; a second call does nothing.
    void Dispose();

    QV_PROPERTY bool Valid() const { return Asset != nullptr; }
    std::string ToString() const override;

    std::string AssetKey;
    std::shared_ptr<Engine::Object> Asset;
    QV_NO_SCRIPT std::shared_ptr<IAssetLoader> assetLoader;
};

/// Receives the handle of an asynchronous terrain load; null on failure.
using ActionAssetReference = Engine::Delegate<void(std::shared_ptr<AssetReference>)>;

}  // namespace Quorvalin::SlgTerrain
