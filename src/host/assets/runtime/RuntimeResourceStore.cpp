/*
 * Keeps the records of loaded assets and bundles in two maps and ties them together through
 * counts. A bundle record has to be added before the assets that need it, because AddRuntimeAsset
 * looks up the asset's bundle and its dependencies and counts them. Removing an asset gives those
 * counts back but unloads no bundle; RemoveUnusedAssets does that later, going by the time
 * RemoveRef stamped on the record. Clear bypasses the counts and drops both maps.
 */
#include "host/assets/runtime/RuntimeResourceStore.h"

#include "base/Error.h"
#include "base/Format.h"
#include "host/assets/core/Log.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeBundleInfo.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::AssetManager {

// Room for 64 names, so a sweep in RemoveUnusedAssets does not reallocate its list until it
// unloads more than that.
RuntimeResourceStore::RuntimeResourceStore() { mUnloadBundleNames.reserve(64); }
// Defaulted here, where both record types are complete; the header only forward-declares them.
RuntimeResourceStore::~RuntimeResourceStore() = default;

bool RuntimeResourceStore::TryGetRuntimeAsset(const std::string& aAssetKey, std::shared_ptr<RuntimeAssetInfo>& aInfo) {
    auto it = mRuntimeAssetMap.find(aAssetKey);
    // A miss overwrites aInfo with null, so a record the caller held in that variable is released.
    aInfo = it == mRuntimeAssetMap.end() ? nullptr : it->second;
    return aInfo != nullptr;
}

bool RuntimeResourceStore::TryGetRuntimeBundle(const std::string& aBundleKey,
                                               std::shared_ptr<RuntimeBundleInfo>& aInfo) {
    auto it = mRuntimeBundleMap.find(aBundleKey);
    aInfo = it == mRuntimeBundleMap.end() ? nullptr : it->second;
    return aInfo != nullptr;
}

bool RuntimeResourceStore::IsAssetLoaded(const std::string& aAssetKey) {
    std::shared_ptr<RuntimeAssetInfo> info;
    return TryGetRuntimeAsset(aAssetKey, info) && info->IsLoaded();
}

std::shared_ptr<RuntimeAssetInfo> RuntimeResourceStore::NewRuntimeAssetInfoObj() { return mRuntimeAssetInfoPool.Get(); }

std::shared_ptr<RuntimeBundleInfo> RuntimeResourceStore::NewRuntimeBundleInfoObj() {
    return mRuntimeBundleInfoPool.Get();
}

void RuntimeResourceStore::AddRuntimeBundle(std::shared_ptr<RuntimeBundleInfo> aInfo) {
    if (!aInfo) throw Engine::Error("AddRuntimeBundle: no record");
    const std::string key = aInfo->RuntimeBundleKey();
    // A duplicate leaves the map as it was; the given record is dropped here and does not go back
    // to the pool.
    if (mRuntimeBundleMap.contains(key)) {
        Log::Warn("RuntimeBundleInfo:" + key + " already exist in store");
        return;
    }
    mRuntimeBundleMap.emplace(key, std::move(aInfo));
}

LoadErrno RuntimeResourceStore::AddRuntimeAsset(std::shared_ptr<RuntimeAssetInfo> aInfo) {
    if (!aInfo) throw Engine::Error("AddRuntimeAsset: no record");
    const std::string key = aInfo->AssetKey();
    if (mRuntimeAssetMap.contains(key)) {
        Log::Warn("RuntimeAsset:" + key + " already exist in store");
        // A duplicate still answers Ok: the old record stays, and the bundle counts are not taken
        // a second time.
        return LoadErrno::Ok;
    }
    std::shared_ptr<RuntimeBundleInfo> bundle;
    if (!TryGetRuntimeBundle(aInfo->BundleKey(), bundle)) {
        Log::Fatal("bundle:" + aInfo->BundleKey() + " not in store. add asset:" + key + " failed");
        return LoadErrno::RuntimeBundleNotFound;
    }
    // Every dependency is looked up before any count changes. If the second of two is missing, the
    // first has not been counted yet, so the early return has nothing to undo.
    std::vector<std::shared_ptr<RuntimeBundleInfo>> deps;
    for (auto& name : bundle->DependentBundles()) {
        std::shared_ptr<RuntimeBundleInfo> dep;
        if (!TryGetRuntimeBundle(name, dep)) {
            Log::Fatal("bundle:" + name + " not in store. add asset:" + key + " failed");
            return LoadErrno::RuntimeBundleNotFound;
        }
        deps.push_back(std::move(dep));
    }
    // A dependency listed twice gets two counts here; DoRemoveAsset walks the same list and gives
    // two back.
    bundle->AddRef();
    for (auto& dep : deps) dep->AddRef();
    mRuntimeAssetMap.emplace(key, std::move(aInfo));
    return LoadErrno::Ok;
}

bool RuntimeResourceStore::AddAssetRef(const std::string& aAssetKey) {
    std::shared_ptr<RuntimeAssetInfo> info;
    if (!TryGetRuntimeAsset(aAssetKey, info)) return false;
    info->AddRef();
    return true;
}

void RuntimeResourceStore::ReturnAsset(const std::string& aAssetKey) {
    std::shared_ptr<RuntimeAssetInfo> info;
    if (!TryGetRuntimeAsset(aAssetKey, info)) {
        Log::Warn("not found asset:" + aAssetKey + " when return asset");
        return;
    }
    // An asset record goes as soon as its last reference is returned; only bundles wait for a
    // delay.
    if (info->RemoveRef() < 1) DoRemoveAsset(info);
}

void RuntimeResourceStore::RemoveAsset(const std::string& aAssetKey) {
    std::shared_ptr<RuntimeAssetInfo> info;
    if (!TryGetRuntimeAsset(aAssetKey, info)) {
        Log::Warn("not found asset:" + aAssetKey + " when remove asset");
        return;
    }
    // Unlike ReturnAsset this does not lower the count, so an asset still in use stays, without a
    // log entry.
    if (info->RefCount() < 1) DoRemoveAsset(info);
}

// The callers pass their own shared_ptr, not the map's element. That keeps the record alive, and
// aInfo valid, after the erase.
bool RuntimeResourceStore::DoRemoveAsset(const std::shared_ptr<RuntimeAssetInfo>& aInfo) {
    const std::string key = aInfo->AssetKey();
    if (aInfo->RefCount() > 0) {
        Log::Warn(Engine::Format("asset:{0} has ref:{1} cant remove", key, aInfo->RefCount()));
        return false;
    }
    std::shared_ptr<RuntimeBundleInfo> bundle;
    // Without the main bundle nothing is changed and the asset record stays; a missing dependency
    // further down is only logged, and the removal goes on.
    if (!TryGetRuntimeBundle(aInfo->BundleKey(), bundle)) {
        Log::Fatal("not found bundle:" + aInfo->BundleKey() + " when remove asset:" + key);
        return false;
    }
    bundle->RemoveRef();
    for (auto& name : bundle->DependentBundles()) {
        std::shared_ptr<RuntimeBundleInfo> dep;
        if (TryGetRuntimeBundle(name, dep))
            dep->RemoveRef();
        else
            Log::Fatal("not found bundle:" + name + " when remove asset:" + key);
    }
    aInfo->OnRemoveFromMemory();
    mRuntimeAssetMap.erase(key);
    // Pooled last, once the map has let go of the record, so that a reused record cannot still be
    // found under its old key.
    mRuntimeAssetInfoPool.Restore(aInfo);
    return true;
}

void RuntimeResourceStore::RemoveUnusedAssets(float aDelay) {
    mUnloadBundleNames.clear();
    const float now = static_cast<float>(Engine::Time::GameTime());
    // Names are collected first because erasing inside this loop would invalidate its iterator.
    // With RefZeroTime 100 and aDelay 5, a bundle qualifies from game time 105. A new record has
    // RefZeroTime 0, so while it has no count and no running load it qualifies once game time
    // reaches aDelay.
    for (auto& [name, bundle] : mRuntimeBundleMap)
        if (bundle->RefCount() <= 0 && !bundle->IsLoading() && now >= bundle->RefZeroTime() + aDelay)
            mUnloadBundleNames.push_back(name);
    for (auto& name : mUnloadBundleNames) {
        auto it = mRuntimeBundleMap.find(name);
        if (it == mRuntimeBundleMap.end()) {
            Log::Warn("not found bundle:" + name);
            continue;
        }
        // The record leaves the map before it unloads, so a lookup during the unload does not find
        // it; this local pointer keeps it alive until it is pooled.
        auto bundle = std::move(it->second);
        mRuntimeBundleMap.erase(it);
        bundle->OnRemoveFromMemory();
        mRuntimeBundleInfoPool.Restore(bundle);
    }
}

void RuntimeResourceStore::Clear() {
    // Both maps are emptied before their records are released, assets ahead of the bundles they
    // came from. Counts and running loads are not looked at, and the records do not return to the
    // pools.
    auto assets = std::move(mRuntimeAssetMap);
    mRuntimeAssetMap.clear();
    for (auto& [_, asset] : assets) asset->OnRemoveFromMemory();
    auto bundles = std::move(mRuntimeBundleMap);
    mRuntimeBundleMap.clear();
    for (auto& [_, bundle] : bundles) bundle->OnRemoveFromMemory();
}

void RuntimeResourceStore::ReportAssetUsage(std::map<std::string, int>& aAssetRefMap,
                                            std::map<std::string, int>& aBundleRefMap) {
    aAssetRefMap.clear();
    aBundleRefMap.clear();
    for (auto& [key, asset] : mRuntimeAssetMap) aAssetRefMap[key] = asset->RefCount();
    for (auto& [name, bundle] : mRuntimeBundleMap) aBundleRefMap[name] = bundle->RefCount();
}

std::pair<int, int> RuntimeResourceStore::GetAssetUsageCount() const {
    return {static_cast<int>(mRuntimeAssetMap.size()), static_cast<int>(mRuntimeBundleMap.size())};
}

}  // namespace Quorvalin::AssetManager
