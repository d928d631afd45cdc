#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/core/ObjectPool.h"

namespace Engine {
class AssetBundle;
class AssetBundleRequest;
}  // namespace Engine

namespace Quorvalin::AssetManager {

class RuntimeAssetInfo;

/// The asset step of a request. Main thread.
class QV_NO_SCRIPT AssetLoadHandler : public IPoolable {
public:
    static ObjectPool<AssetLoadHandler>& Pool();

    /// Binds to the asset's record, adding it to the store (with its bundle counts) when missing.
    LoadErrno Init(const std::string& aAssetKey, int aPriority, bool aIsSceneAsset, bool aWithSubAsset);
    /// Loaded, with the sub-asset map when sub-assets are wanted.
    bool IsAllLoaded() const;
    LoadErrno PrepareAsyncLoad(const std::shared_ptr<Engine::AssetBundle>& aBundle);
    bool UpdateAsyncLoad();
    LoadErrno SyncLoad(const std::shared_ptr<Engine::AssetBundle>& aBundle);
    void Recycle() override;

    const std::string& AssetKey() const { return mAssetKey; }
    const std::shared_ptr<RuntimeAssetInfo>& AssetInfo() const { return mAssetInfo; }

private:
    std::string mAssetKey;
    int mPriority = 0;
    bool mWithSubAsset = false;
    std::shared_ptr<RuntimeAssetInfo> mAssetInfo;
    std::shared_ptr<Engine::AssetBundleRequest> mAssetBundleRequest;
};

}  // namespace Quorvalin::AssetManager
