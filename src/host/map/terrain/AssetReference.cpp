/*
 * Ties a loaded asset to its loader, so that disposing or destroying the handle gives it back; a
 * non-empty key marks the handle as live.
 */
#include "host/map/terrain/AssetReference.h"

#include "host/map/terrain/IAssetLoader.h"

namespace Quorvalin::SlgTerrain {

AssetReference::~AssetReference() { Dispose(); }

void AssetReference::Init(const std::string& aAssetKey, const std::shared_ptr<Engine::Object>& aAsset,
                          const std::shared_ptr<IAssetLoader>& aAssetLoader) {
    AssetKey = aAssetKey;
    Asset = aAsset;
    assetLoader = aAssetLoader;
}

void AssetReference::Dispose() {
    if (AssetKey.empty()) return;
    // Comes before the clearing because the loader may still read the key and asset from this
    // handle.
    if (auto loader = assetLoader) loader->ReturnAsset(*this);
    AssetKey.clear();
    Asset.reset();
    assetLoader.reset();
}

std::string AssetReference::ToString() const { return "[AssetReference Key:" + AssetKey + "]"; }

}  // namespace Quorvalin::SlgTerrain
