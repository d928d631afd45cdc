/*
 * Holds one caller's key, optional sub-asset name and callback until the load ends, then turns the
 * outcome into a reference and hands it over. Init comes before OnLoadComplete, and Recycle clears
 * it for reuse.
 */
#include "host/assets/request/AsyncLoadResponse.h"

#include "host/assets/core/AssetMgr.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"

namespace Quorvalin::AssetManager {

ObjectPool<AsyncLoadResponse>& AsyncLoadResponse::Pool() {
    static ObjectPool<AsyncLoadResponse> pool(128);
    return pool;
}

void AsyncLoadResponse::Init(const std::string& aLoadAssetKey, std::optional<std::string> aSubAssetName,
                             ActionAssetReference aOnLoadDone) {
    mLoadAssetKey = aLoadAssetKey;
    mSubAssetName = std::move(aSubAssetName);
    mOnLoadDone = std::move(aOnLoadDone);
}

void AsyncLoadResponse::OnLoadComplete(const std::shared_ptr<RuntimeAssetInfo>& aAssetInfo, LoadErrno aLoadErrno) {
    auto manager = AssetMgr::Instance();
    if (!manager) return;
    // A failed load may come without a record; the key is then empty and the caller's own key
    // still names the asset.
    std::string key = aAssetInfo ? aAssetInfo->AssetKey() : std::string();
    std::shared_ptr<AssetReference> reference =
        aLoadErrno != LoadErrno::Ok
            ? manager->CreateAssetReference(mLoadAssetKey, key, nullptr, aLoadErrno)
            : manager->CreateAssetReferenceFromRuntimeAssetInfo(mLoadAssetKey, key, mSubAssetName.value_or(""));
    if (mOnLoadDone) mOnLoadDone(reference);
}

void AsyncLoadResponse::Recycle() {
    // Clearing the callback frees whatever it captured, which would otherwise live on in the pool.
    mOnLoadDone = {};
    mLoadAssetKey.clear();
    mSubAssetName.reset();
}

}  // namespace Quorvalin::AssetManager
