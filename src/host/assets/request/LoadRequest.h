#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/ObjectPool.h"
#include "host/assets/request/ILoadRequest.h"

namespace Quorvalin::AssetManager {

class AssetLoadHandler;
class BundleLoadHandler;
class RuntimeBundleInfo;

/// A load of one asset: a handler for its bundle, one per dependency (in asset-list order), one for
/// the asset, and the callers waiting for it. Main thread.
class QV_NO_SCRIPT LoadRequest : public ILoadRequest, public IPoolable {
public:
    static ObjectPool<LoadRequest>& Pool();
    static std::shared_ptr<LoadRequest> Create() { return Pool().Get(); }
    static void Restore(const std::shared_ptr<LoadRequest>& aRequest) { Pool().Restore(aRequest); }

    ~LoadRequest() override;

    LoadErrno Init(const std::string& aAssetKey, int aPriority, bool aHasSubAsset, bool aIsSceneAsset) override;
    std::string GetAssetKey() const override { return mAssetKey; }
    void AddLoadResponse(std::shared_ptr<AsyncLoadResponse> aRsp) override;
    LoadErrno StartAsyncLoad() override;
    bool UpdateAsyncLoad() override;
    LoadErrno SyncLoad() override;
    void FinishAsyncLoad(LoadErrno aErrno) override;
    /// Gives back the responses (uncalled) and the handlers; a bundle load still running is left to
    /// its record.
    void Recycle() override;

private:
    LoadErrno InitLoaded(int aPriority, bool aHasSubAsset, bool aIsSceneAsset);
    LoadErrno PrepareAsyncLoadAsset();
    /// One frame's progress of UpdateAsyncLoad; may throw for what the bundle holds.
    bool PollAsyncLoad();
    /// The asset's own bundle once it is loaded; null, with the reason logged, before.
    std::shared_ptr<RuntimeBundleInfo> LoadedAssetBundle() const;

    std::string mAssetKey;
    std::vector<std::shared_ptr<AsyncLoadResponse>> mResponseQueue;
    std::shared_ptr<AssetLoadHandler> mAssetLoadHandler;
    std::vector<std::shared_ptr<BundleLoadHandler>> mBundleLoadHandlerArr;
    LoadErrno mLoadErrno = LoadErrno::Ok;
    bool mAllBundleLoaded = false;
};

}  // namespace Quorvalin::AssetManager
