/*
 * Ties a handle's lifetime to one count on an asset's record. Init takes the count through the
 * store, and Dispose gives it back through the manager, which is also the path of the destructor
 * and Recycle. A non-empty mAssetKey marks a handle that still has something to clear, and an Ok
 * mErrno marks one that owns a count. The current pool is a process-wide pointer behind a mutex.
 */
#include "host/assets/runtime/AssetReference.h"

#include <mutex>

#include "base/Error.h"
#include "host/assets/runtime/AssetReferencePool.h"

#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::AssetManager {

namespace {

struct CurrentPool {
    std::mutex lock;
    std::shared_ptr<AssetReferencePool> pool = std::make_shared<AssetReferencePool>(1024);
};

CurrentPool& TheCurrentPool() {
    static CurrentPool current;
    return current;
}

}  // namespace

std::shared_ptr<AssetReferencePool> AssetReference::Pool() {
    CurrentPool& current = TheCurrentPool();
    std::lock_guard guard(current.lock);
    // Returns a copy of the pointer made under the lock, so the caller's pool stays alive even if
    // another thread replaces it right afterwards.
    return current.pool;
}

void AssetReference::Pool(std::shared_ptr<AssetReferencePool> aPool) {
    if (!aPool) throw Engine::Error("AssetReference.Pool cannot be null");
    CurrentPool& current = TheCurrentPool();
    std::lock_guard guard(current.lock);
    current.pool = std::move(aPool);
}

bool AssetReference::PoolEnable() { return Pool()->Enable(); }
void AssetReference::PoolEnable(bool aEnable) { Pool()->Enable(aEnable); }

AssetReference::~AssetReference() { Dispose(); }

std::shared_ptr<AssetReference> AssetReference::CreateAssetReference(const std::string& aLoadAssetKey,
                                                                     const std::string& aAssetKey,
                                                                     std::shared_ptr<Engine::Asset> aAsset,
                                                                     LoadErrno aErrno, int aGeneration) {
    auto reference = Pool()->Get();
    reference->Init(aLoadAssetKey, aAssetKey, std::move(aAsset), aErrno, aGeneration);
    return reference;
}

void AssetReference::Init(const std::string& aLoadAssetKey, const std::string& aAssetKey,
                          std::shared_ptr<Engine::Asset> aAsset, LoadErrno aErrno, int aGeneration) {
    mLoadAssetKey = aLoadAssetKey;
    mGeneration = aGeneration;
    // A failed load keeps its key and code for the caller but takes no count; Dispose sees the
    // code and returns none.
    if (aErrno != LoadErrno::Ok) {
        mAssetKey = aAssetKey;
        mAsset = std::move(aAsset);
        mErrno = aErrno;
        return;
    }
    auto manager = AssetMgr::Instance();
    auto store = manager ? manager->RuntimeResStore() : nullptr;
    // The count must be taken before the handle reports Ok, or Dispose would give back a count it
    // never had. A missing manager or store ends in the same failure as a missing record.
    if (store && store->AddAssetRef(aAssetKey)) {
        mAssetKey = aAssetKey;
        mAsset = std::move(aAsset);
        mErrno = LoadErrno::Ok;
        return;
    }
    mAssetKey.clear();
    mAsset.reset();
    mErrno = LoadErrno::AddAssetRefFailed;
    Log::Fatal("AddRef for asset:" + aLoadAssetKey + " failed. return empty ref");
}

void AssetReference::Dispose() {
    // The key is cleared below, so a second call stops here and the count is returned once.
    if (mAssetKey.empty()) return;
    if (mErrno == LoadErrno::Ok)
        if (auto manager = AssetMgr::Instance()) manager->ReturnAsset(mAssetKey, mGeneration);
    mLoadAssetKey.clear();
    mAssetKey.clear();
    mAsset.reset();
    mErrno = LoadErrno::Unknown;
    mGeneration = 0;
}

void AssetReference::Abandon() {
    mLoadAssetKey.clear();
    mAssetKey.clear();
    mAsset.reset();
    mErrno = LoadErrno::Unknown;
    mGeneration = 0;
}

void AssetReference::Recycle() {
    Dispose();
    // A generation of -1 marks a handle that is pooled or was never initialised. One made in
    // generation 3 is set to 0 by Dispose and to -1 below; a second Recycle finds the key empty,
    // still sees -1 and warns.
    if (mGeneration < 0) Log::Warn("Recycle twice or not init");
    mGeneration = -1;
}

std::string AssetReference::ToString() const { return "[AssetReference Key:" + mLoadAssetKey + "]"; }

}  // namespace Quorvalin::AssetManager
