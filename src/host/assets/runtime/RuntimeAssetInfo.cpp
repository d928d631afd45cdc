/*
 * Keeps the objects, the count and the load flags of one asset. The loading flag also remembers
 * whether the loading count was taken, which keeps StartLoad and EndLoad balanced. Reaching zero
 * removes nothing here; that decision is left to the callers.
 */
#include "host/assets/runtime/RuntimeAssetInfo.h"

#include "base/Error.h"
#include "base/Format.h"
#include "host/assets/core/Log.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::AssetManager {

void RuntimeAssetInfo::Init(const std::string& aAssetKey, const std::string& aBundleKey, bool aIsSceneAsset) {
    mAssetKey = aAssetKey;
    mBundleKey = aBundleKey;
    mIsSceneAsset = aIsSceneAsset;
    mAsset.reset();
    mSubAssetMap.reset();
    mRefCount = 0;
    mIsLoaded = false;
    mIsLoading = false;
}

void RuntimeAssetInfo::StartLoad() {
    // A repeated start takes no second count, because EndLoad gives back only one.
    if (mIsLoading) {
        Log::Warn("asset:" + mAssetKey + " is loading");
        return;
    }
    mIsLoading = true;
    AddRef();
}

void RuntimeAssetInfo::EndLoad() {
    if (mIsLoading) RemoveRef();
    mIsLoading = false;
}

int RuntimeAssetInfo::RemoveRef() {
    --mRefCount;
    if (mRefCount < 0)
        Log::Warn(Engine::Format("RuntimeAssetInfo invalid RefCount:{0}. Key:{1}", mRefCount, mAssetKey));
    return mRefCount;
}

void RuntimeAssetInfo::OnAssetLoaded(std::shared_ptr<Engine::Asset> aAsset) {
    mAsset = std::move(aAsset);
    mIsLoaded = true;
}

// Needs the main asset set beforehand, as it is skipped by comparing pointers. The list is built
// aside, so a duplicate name throws and leaves the old one in place. An empty input still gives a
// non-null list, which counts as filled. For main asset M and input M, null, A, B, the result is
// A, B.
void RuntimeAssetInfo::FillSubAssets(const std::vector<std::shared_ptr<Engine::Asset>>& aAssets) {
    auto map = std::make_shared<SubAssets>();
    for (auto& object : aAssets) {
        if (!object || object == mAsset) continue;
        std::string name = object->Name();
        for (auto& [existing, _] : *map)
            if (existing == name) throw Engine::Error("sub-asset " + name + " twice in " + mAssetKey);
        map->emplace_back(std::move(name), object);
    }
    mSubAssetMap = std::move(map);
}

std::shared_ptr<Engine::Asset> RuntimeAssetInfo::FindSubAsset(const std::string& aName) const {
    if (!mSubAssetMap) return nullptr;
    for (auto& [name, object] : *mSubAssetMap)
        if (name == aName) return object;
    return nullptr;
}

void RuntimeAssetInfo::OnRemoveFromMemory() {
    mAssetKey.clear();
    mBundleKey.clear();
    mIsSceneAsset = false;
    mAsset.reset();
    mSubAssetMap.reset();
    mRefCount = 0;
    mIsLoaded = false;
    mIsLoading = false;
}

}  // namespace Quorvalin::AssetManager
