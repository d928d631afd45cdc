/*
 * Loads one asset out of its bundle and writes the result into the asset's record, which the store
 * shares between requests. Init binds the record and must succeed first. After that the caller
 * either uses SyncLoad, or PrepareAsyncLoad followed by UpdateAsyncLoad until it answers true.
 * Since the record is shared, each path checks whether it is already filled before loading.
 */
#include "host/assets/request/AssetLoadHandler.h"

#include "base/Format.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/provider/IResourceProvider.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "platform/engine/bundle/Asset.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/AssetBundleRequest.h"

namespace Quorvalin::AssetManager {

ObjectPool<AssetLoadHandler>& AssetLoadHandler::Pool() {
    static ObjectPool<AssetLoadHandler> pool(128);
    return pool;
}

LoadErrno AssetLoadHandler::Init(const std::string& aAssetKey, int aPriority, bool aIsSceneAsset, bool aWithSubAsset) {
    mAssetKey = aAssetKey;
    auto& manager = *AssetMgr::Instance();
    auto store = manager.RuntimeResStore();
    std::shared_ptr<RuntimeAssetInfo> info;
    // A record already in the store is reused as it is: the asset list is not asked and
    // aIsSceneAsset has no effect on it.
    if (!store->TryGetRuntimeAsset(aAssetKey, info)) {
        std::string bundle;
        if (!manager.ResourceProvider()->GetBundleOfAsset(aAssetKey, bundle)) return LoadErrno::AssetNotFound;
        info = store->NewRuntimeAssetInfoObj();
        info->Init(aAssetKey, bundle, aIsSceneAsset);
        LoadErrno code = store->AddRuntimeAsset(info);
        if (code != LoadErrno::Ok) {
            Log::Fatal(Engine::Format("add asset:{0} to store failed. err:{1}", aAssetKey, LoadErrnoName(code)));
            return code;
        }
    }
    // Bound only after the record is found or stored, so a failed Init on a fresh or recycled
    // handler leaves no record and the load steps refuse to run.
    mAssetInfo = std::move(info);
    mPriority = aPriority;
    mWithSubAsset = aWithSubAsset;
    return LoadErrno::Ok;
}

bool AssetLoadHandler::IsAllLoaded() const {
    // A record loaded earlier without its sub-assets does not satisfy a handler that wants them,
    // so that handler loads again.
    return mAssetInfo && mAssetInfo->IsLoaded() && (!mWithSubAsset || mAssetInfo->IsSubAssetFilled());
}

// Needs a bundle whenever a request has to be started. A plain scene asset starts none;
// UpdateAsyncLoad marks it loaded instead.
LoadErrno AssetLoadHandler::PrepareAsyncLoad(const std::shared_ptr<Engine::AssetBundle>& aBundle) {
    if (!mAssetInfo) {
        Log::Fatal("assetInfo not set");
        return LoadErrno::Unknown;
    }
    if (IsAllLoaded()) return LoadErrno::Ok;
    std::string name = AssetMgr::Instance()->ResourceProvider()->GetAssetNameInBundleByAssetKey(mAssetKey);
    if (mWithSubAsset)
        mAssetBundleRequest = aBundle->LoadAssetWithSubAssetsAsync(name);
    else if (!mAssetInfo->IsSceneAsset())
        mAssetBundleRequest = aBundle->LoadAssetAsync(name);
    return LoadErrno::Ok;
}

// True means that there is nothing left to wait for, not that the load succeeded: a missing record
// or request also ends the wait.
bool AssetLoadHandler::UpdateAsyncLoad() {
    if (!mAssetInfo) {
        Log::Fatal("AssetInfo not set");
        return true;
    }
    // Tested on every poll, as another handler bound to the same record may have filled it
    // meanwhile.
    if (IsAllLoaded()) return true;
    if (mAssetInfo->IsSceneAsset()) {
        mAssetInfo->OnAssetLoaded(nullptr);
        return true;
    }
    if (!mAssetBundleRequest) {
        Log::Fatal("not set mAssetBundleRequest for asset:" + mAssetKey);
        return true;
    }
    if (!mAssetBundleRequest->IsDone()) return false;
    mAssetInfo->OnAssetLoaded(mAssetBundleRequest->MainAsset());
    if (mWithSubAsset) mAssetInfo->FillSubAssets(mAssetBundleRequest->AllAssets());
    return true;
}

LoadErrno AssetLoadHandler::SyncLoad(const std::shared_ptr<Engine::AssetBundle>& aBundle) {
    if (!mAssetInfo) {
        Log::Fatal("AssetInfo not set");
        return LoadErrno::Unknown;
    }
    if (mAssetInfo->IsSceneAsset()) {
        if (!mAssetInfo->IsLoaded()) mAssetInfo->OnAssetLoaded(nullptr);
        return LoadErrno::Ok;
    }
    if (IsAllLoaded()) return LoadErrno::Ok;
    std::string name = AssetMgr::Instance()->ResourceProvider()->GetAssetNameInBundleByAssetKey(mAssetKey);
    if (mWithSubAsset) {
        auto objects = aBundle->LoadAssetWithSubAssets(name);
        if (!objects.empty()) {
            // The first object returned counts as the main asset; the whole list, including it,
            // fills the sub-asset map.
            mAssetInfo->OnAssetLoaded(objects.front());
            mAssetInfo->FillSubAssets(objects);
            return LoadErrno::Ok;
        }
    } else if (auto object = aBundle->LoadAsset(name)) {
        mAssetInfo->OnAssetLoaded(std::move(object));
        return LoadErrno::Ok;
    }
    Log::Fatal("load empty asset:" + mAssetKey);
    return LoadErrno::Unknown;
}

// Lets go of the record and the engine request, so a pooled handler keeps neither alive.
void AssetLoadHandler::Recycle() {
    mAssetKey.clear();
    mWithSubAsset = false;
    mAssetInfo.reset();
    mAssetBundleRequest.reset();
}

}  // namespace Quorvalin::AssetManager
