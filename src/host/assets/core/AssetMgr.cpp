/*
 * Loads assets by key and hands them out as references, counting their use in a runtime store.
 * Init must come first, since it makes the store, the settings and the return queue. A synchronous
 * load runs its request on the spot; an asynchronous one waits in the running map, keyed by asset,
 * until Update polls it to its end and answers its callers. Returned references go into a queue
 * that Update empties each frame. Update also unloads unused assets when memory is high and
 * completes a pending Reset.
 */
#include "host/assets/core/AssetMgr.h"

#include <exception>

#include "base/Error.h"
#include "host/assets/provider/IResourceProvider.h"
#include "host/assets/request/AsyncLoadResponse.h"
#include "host/assets/request/ILoadRequest.h"
#include "host/assets/request/LoadRequestFactory.h"
#include "host/assets/runtime/AssetReferencePool.h"
#include "host/assets/runtime/ReturnAssetInfo.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "platform/engine/bundle/Asset.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/system/MemoryStats.h"

namespace Quorvalin::AssetManager {
namespace {

// Guards the instance pointer alone, not the manager it points to. Instance() hands out a shared
// copy, so the manager lives on for a caller even when SetInstance replaces it meanwhile.
std::mutex gInstanceLock;
std::shared_ptr<AssetMgr> gInstance;

std::string Failure(const std::string& aWhat, const std::string& aKey, const char* aMessage,
                    const std::string& aStack) {
    return aWhat + " Error LoadAssetKey:" + aKey + " \n " + aMessage + " \n " + aStack;
}

}  // namespace

AssetMgr::AssetMgr() = default;
AssetMgr::~AssetMgr() = default;

std::shared_ptr<AssetMgr> AssetMgr::Instance() {
    std::lock_guard guard(gInstanceLock);
    return gInstance;
}

void AssetMgr::SetInstance(std::shared_ptr<AssetMgr> aInstance) {
    std::lock_guard guard(gInstanceLock);
    gInstance = std::move(aInstance);
}

// Can be called again: an object of that name and a manager already on it are reused, so their
// state is kept. The object is marked to survive scene loads, because loaded assets must outlast
// the scene that asked for them.
void AssetMgr::CreateAssetMgrInstance(const std::string& aName) {
    auto object = Engine::SceneObject::Find(aName);
    if (!object) object = std::make_shared<Engine::SceneObject>(aName);
    object->KeepOnSceneLoad(true);
    auto manager = object->Get<AssetMgr>();
    if (!manager) manager = object->Add<AssetMgr>();
    SetInstance(manager);
}

void AssetMgr::OnCreated() {
    mGeneration = 0;
    mIsReseting = false;
}

void AssetMgr::OnFrame() { Update(); }

// Starts with an empty store and a new generation. References made earlier carry the old number,
// so their later return is ignored and cannot lower a count in the new store.
void AssetMgr::Init(std::shared_ptr<IResourceProvider> aResourceProvider) {
    mSetting = std::make_shared<AssetManagerSetting>();
    mResourceProvider = std::move(aResourceProvider);
    mRuntimeResStore = std::make_shared<RuntimeResourceStore>();
    mRunningLoadRequestMap.clear();
    mFinishLoadReqList.clear();
    mFinishLoadReqList.reserve(16);
    {
        // CurrentReturnQueue reads this pointer under the same lock. A ReturnAsset call that
        // already fetched the old queue finishes on that one, which is no longer read.
        std::lock_guard guard(mReturnQueueLock);
        mReturnAssetInfoQueue = std::make_shared<ReturnQueue>();
    }
    ++mGeneration;
    Log::Info("AssetMgr init. Generation:" + std::to_string(mGeneration));
}

// Splits "atlas[icon]" into the key "atlas" and the sub-asset "icon": the bracket is at 5, the
// size is 11, so the name has 11 - 5 - 2 = 4 characters. A key without a closing bracket at its
// end stays whole with no sub-asset. On a malformed key the whole text remains the asset key, and
// the caller goes on with it after the log entry.
void AssetMgr::ParseAssetKey(const std::string& aLoadAssetKey, std::string& aAssetKey,
                             std::optional<std::string>& aSubAssetName) {
    aAssetKey = aLoadAssetKey;
    aSubAssetName.reset();
    if (aLoadAssetKey.empty()) {
        Log::Fatal(Failure("ParseAssetKey", aLoadAssetKey, "empty key", Engine::Error::CaptureStack()));
        return;
    }
    if (aLoadAssetKey.back() != ']') return;
    // Searches from the end, so earlier brackets stay part of the key: "a[1][b]" gives "a[1]" and
    // "b".
    size_t open = aLoadAssetKey.find_last_of('[');
    if (open == std::string::npos) {
        Log::Fatal(Failure("ParseAssetKey", aLoadAssetKey, "no opening bracket", Engine::Error::CaptureStack()));
        return;
    }
    aAssetKey = aLoadAssetKey.substr(0, open);
    aSubAssetName = aLoadAssetKey.substr(open + 1, aLoadAssetKey.size() - open - 2);
}

std::shared_ptr<AssetReference> AssetMgr::LoadAssetSync(const std::string& aLoadAssetKey, int aPriority) {
    std::string key;
    std::optional<std::string> sub;
    ParseAssetKey(aLoadAssetKey, key, sub);
    return SyncLoad(aLoadAssetKey, key, sub, false, aPriority);
}

std::shared_ptr<AssetReference> AssetMgr::LoadSceneAssetSync(const std::string& aSceneName, int aPriority) {
    return SyncLoad(aSceneName, aSceneName, std::nullopt, true, aPriority);
}

// Runs a request to its end and then builds the reference from the record that it left in the
// store, not from the request. Load errors and exceptions come back as a reference that carries an
// error code and no asset; a null result means that no request could be made for the key.
std::shared_ptr<AssetReference> AssetMgr::SyncLoad(const std::string& aLoadAssetKey, const std::string& aAssetKey,
                                                   const std::optional<std::string>& aSubAssetName, bool aIsScene,
                                                   int aPriority) {
    if (!mRuntimeResStore) return CreateAssetReference(aLoadAssetKey, aAssetKey, nullptr, LoadErrno::Unknown);
    // Must be read before the load, which may add the record. The clean-up at the end uses it to
    // leave alone a record that was there already, for example one that is waiting to be unloaded.
    const bool hadRecord = [&] {
        std::shared_ptr<RuntimeAssetInfo> info;
        return mRuntimeResStore->TryGetRuntimeAsset(aAssetKey, info);
    }();
    std::shared_ptr<AssetReference> result;
    try {
        auto request = LoadRequestFactory::CreateLoadRequest(aAssetKey);
        if (!request) {
            Log::Fatal("CreateLoadRequest Fail! aAssetKey:" + aAssetKey);
            return nullptr;
        }
        // A key such as "atlas[]" yields a present but empty name, which counts as asking for the
        // main asset.
        const bool hasSub = aSubAssetName && !aSubAssetName->empty();
        LoadErrno code = request->Init(aAssetKey, aPriority, hasSub, aIsScene);
        if (code == LoadErrno::Ok) code = request->SyncLoad();
        LoadRequestFactory::Relese(request);
        result = code != LoadErrno::Ok
                     ? CreateAssetReference(aLoadAssetKey, aAssetKey, nullptr, code)
                     : CreateAssetReferenceFromRuntimeAssetInfo(aLoadAssetKey, aAssetKey, aSubAssetName.value_or(""));
    } catch (const Engine::Error& e) {
        Log::Fatal(Failure("LoadAssetSync", aLoadAssetKey, e.what(), e.StackTrace()));
        result = CreateAssetReference(aLoadAssetKey, aAssetKey, nullptr, LoadErrno::Unknown);
    } catch (const std::exception& e) {
        Log::Fatal(Failure("LoadAssetSync", aLoadAssetKey, e.what(), Engine::Error::CaptureStack()));
        result = CreateAssetReference(aLoadAssetKey, aAssetKey, nullptr, LoadErrno::Unknown);
    }
    // A record that this load made and that no reference took goes again, with its bundle counts.
    std::shared_ptr<RuntimeAssetInfo> info;
    if (!hadRecord && mRuntimeResStore->TryGetRuntimeAsset(aAssetKey, info) && info->RefCount() <= 0)
        mRuntimeResStore->RemoveAsset(aAssetKey);
    return result;
}

void AssetMgr::LoadAssetAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback, int aPriority) {
    std::string key;
    std::optional<std::string> sub;
    ParseAssetKey(aLoadAssetKey, key, sub);
    StartAsyncLoad(aLoadAssetKey, key, sub, sub && !sub->empty(), false, std::move(aCallback), aPriority);
}

void AssetMgr::LoadSceneAssetAsync(const std::string& aSceneName, ActionAssetReference aCallback, int aPriority) {
    StartAsyncLoad(aSceneName, aSceneName, std::nullopt, false, true, std::move(aCallback), aPriority);
}

void AssetMgr::LoadAllSubAssetsAsync(const std::string& aLoadAssetKey, ActionAssetReferenceAssets aCallback,
                                     int aPriority) {
    std::string key;
    std::optional<std::string> sub;
    ParseAssetKey(aLoadAssetKey, key, sub);
    // Held weakly, so a load that is still under way does not keep the manager alive. If the
    // manager is gone by then, the callback is not run.
    std::weak_ptr<AssetMgr> self = std::static_pointer_cast<AssetMgr>(shared_from_this());
    ActionAssetReference wrapper([self, key, aLoadAssetKey, aCallback](std::shared_ptr<AssetReference> aReference) {
        auto manager = self.lock();
        if (!manager || !aReference) return;
        LoadErrno code = aReference->Errno();
        if (code == LoadErrno::Ok) {
            std::shared_ptr<RuntimeAssetInfo> info;
            if (!manager->mRuntimeResStore->TryGetRuntimeAsset(aReference->AssetKey(), info)) {
                Log::Fatal("asset not loaded " + key);
                code = LoadErrno::Unknown;
            } else if (!info->IsSubAssetFilled()) {
                Log::Fatal("subAsset not loaded " + key);
                code = LoadErrno::SubAssetNotLoaded;
            } else {
                std::vector<std::shared_ptr<Engine::Asset>> objects;
                // Passes on the objects in the order of the store's map and leaves the reference
                // with the caller, who now owns its use of the asset.
                for (auto& [_, object] : *info->SubAssetMap()) objects.push_back(object);
                if (aCallback) aCallback(aReference, objects);
                return;
            }
        }
        // On failure the caller gets a fresh reference with the key as it was asked for and the
        // final error code, and the one made by the load goes back to the pool. It must not be
        // used after that.
        if (aCallback) aCallback(manager->CreateAssetReference(aLoadAssetKey, key, nullptr, code), {});
        AssetReference::Pool()->Restore(aReference);
    });
    // The sub-asset name is dropped but the sub-asset flag is set, so the request fills in the
    // sub-assets while the reference itself stands for the main asset.
    StartAsyncLoad(aLoadAssetKey, key, std::nullopt, true, false, std::move(wrapper), aPriority);
}

void AssetMgr::StartAsyncLoad(const std::string& aLoadAssetKey, const std::string& aAssetKey,
                              const std::optional<std::string>& aSubAssetName, bool aHasSubAsset, bool aIsScene,
                              ActionAssetReference aCallback, int aPriority) {
    if (!mRuntimeResStore) return;
    try {
        auto response = AsyncLoadResponse::Pool().Get();
        response->Init(aLoadAssetKey, aSubAssetName, std::move(aCallback));
        // Callers asking for an asset that is already loading join its request, so each key has at
        // most one entry in the map and is loaded once for them together.
        if (auto it = mRunningLoadRequestMap.find(aAssetKey); it != mRunningLoadRequestMap.end()) {
            it->second->AddLoadResponse(std::move(response));
            return;
        }
        auto request = LoadRequestFactory::CreateLoadRequest(aAssetKey);
        if (!request) {
            Log::Fatal("CreateLoadRequest Fail! aAssetKey:" + aAssetKey);
            return;
        }
        request->Init(aAssetKey, aPriority, aHasSubAsset, aIsScene);
        request->AddLoadResponse(std::move(response));
        request->StartAsyncLoad();
        // Entered only after the start has succeeded; a request that throws while starting is
        // never polled by Update.
        mRunningLoadRequestMap[aAssetKey] = std::move(request);
    } catch (const Engine::Error& e) {
        Log::Fatal(Failure("LoadAssetAsync", aLoadAssetKey, e.what(), e.StackTrace()));
    } catch (const std::exception& e) {
        Log::Fatal(Failure("LoadAssetAsync", aLoadAssetKey, e.what(), Engine::Error::CaptureStack()));
    }
}

bool AssetMgr::AddAssetRef(const std::string& aRuntimeAssetKey) {
    return mRuntimeResStore && mRuntimeResStore->AddAssetRef(aRuntimeAssetKey);
}

std::shared_ptr<AssetMgr::ReturnQueue> AssetMgr::CurrentReturnQueue() const {
    std::lock_guard guard(mReturnQueueLock);
    return mReturnAssetInfoQueue;
}

// Only queues the return; the store's count changes later, in Update. The queue is held by a
// shared copy, so it stays valid even if Init swaps in another one at the same time.
void AssetMgr::ReturnAsset(const std::string& aRuntimeAssetKey, int aGeneration) {
    auto queue = CurrentReturnQueue();
    if (!queue) return;
    auto info = ReturnAssetInfo::Pool().Get();
    info->RuntimeAssetKey = aRuntimeAssetKey;
    info->Generation = aGeneration;
    std::lock_guard guard(queue->lock);
    queue->items.push_back(std::move(info));
}

std::shared_ptr<AssetReference> AssetMgr::CreateAssetReference(const std::string& aAssetKey,
                                                               const std::string& aRuntimeAssetKey,
                                                               std::shared_ptr<Engine::Asset> aAsset,
                                                               LoadErrno aErrno) {
    // Stamps the reference with the current generation, which Update compares when the reference
    // is returned.
    return AssetReference::CreateAssetReference(aAssetKey, aRuntimeAssetKey, std::move(aAsset), aErrno, mGeneration);
}

// Expects the asset's record to be in the store and loaded, and otherwise logs and returns
// Unknown. An empty sub-asset name selects the main asset. For a named one the two failures
// differ: SubAssetNotLoaded when the record was loaded without its sub-assets, SubAssetNotFound
// when they are there but none has that name.
std::shared_ptr<AssetReference> AssetMgr::CreateAssetReferenceFromRuntimeAssetInfo(const std::string& aLoadAssetKey,
                                                                                   const std::string& aAssetKey,
                                                                                   const std::string& aSubAssetName) {
    std::shared_ptr<RuntimeAssetInfo> info;
    if (!mRuntimeResStore || !mRuntimeResStore->TryGetRuntimeAsset(aAssetKey, info)) {
        Log::Fatal("invalid assetInfo. assetKey:" + aLoadAssetKey);
        return CreateAssetReference(aLoadAssetKey, "", nullptr, LoadErrno::Unknown);
    }
    const std::string key = info->AssetKey();
    if (!info->IsLoaded()) {
        Log::Fatal("asset:" + key + " not loaded");
        return CreateAssetReference(aLoadAssetKey, key, nullptr, LoadErrno::Unknown);
    }
    if (aSubAssetName.empty()) return CreateAssetReference(aLoadAssetKey, key, info->Asset(), LoadErrno::Ok);
    if (!info->IsSubAssetFilled())
        return CreateAssetReference(aLoadAssetKey, key, nullptr, LoadErrno::SubAssetNotLoaded);
    if (auto object = info->FindSubAsset(aSubAssetName))
        return CreateAssetReference(aLoadAssetKey, key, std::move(object), LoadErrno::Ok);
    return CreateAssetReference(aLoadAssetKey, key, nullptr, LoadErrno::SubAssetNotFound);
}

void AssetMgr::Update() {
    if (!mRuntimeResStore) return;
    // This loop only collects the finished requests. Erasing them here would invalidate the
    // iterator, and their callbacks might start loads that change the map.
    for (auto& [_, request] : mRunningLoadRequestMap)
        if (request->UpdateAsyncLoad()) mFinishLoadReqList.push_back(request);
    auto finished = std::move(mFinishLoadReqList);
    mFinishLoadReqList.clear();
    for (auto& request : finished) {
        // Leaves the map before its callbacks run, so a callback that loads the same key starts a
        // new request instead of joining one that is already finished.
        mRunningLoadRequestMap.erase(request->GetAssetKey());
        // During a reset the callers are told AssetMgrResetting even though the loading itself has
        // ended.
        request->FinishAsyncLoad(mIsReseting ? LoadErrno::AssetMgrResetting : LoadErrno::Ok);
        LoadRequestFactory::Relese(request);
    }

    std::vector<std::shared_ptr<ReturnAssetInfo>> returns;  // empty, it holds no memory
    if (auto queue = CurrentReturnQueue()) {
        std::lock_guard guard(queue->lock);
        // Takes the whole batch in one step and frees the lock before the store works on it.
        // Returns that arrive meanwhile go into the emptied queue and wait for the next frame.
        returns.swap(queue->items);
    }
    for (auto& info : returns) {
        // With the generation at 2, a return stamped 1 is skipped, as it belongs to an earlier
        // store. Its entry goes back to the pool either way.
        if (info->Generation == mGeneration) mRuntimeResStore->ReturnAsset(info->RuntimeAssetKey);
        ReturnAssetInfo::Pool().Restore(info);
    }

    const int threshold = mSetting->AssetBundleUnloadMemorySize();
    // With the present settings this runs above 104857600 allocated bytes, not at exactly that
    // number, and passes a delay of 3 seconds. It follows the returns, so counts that dropped to 0
    // in this frame are already known.
    if (threshold > 0 && Engine::MemoryStats::TotalAllocatedMemory() > threshold)
        mRuntimeResStore->RemoveUnusedAssets(mSetting->AssetBundleUnloadDelay());

    // A reset waits over as many frames as the running requests need. The callback then runs while
    // the store still holds its assets; the store is cleared after it, and the flag falls last.
    if (mIsReseting && mRunningLoadRequestMap.empty()) {
        auto callback = std::move(mResetDoneCallback);
        mResetDoneCallback = {};
        if (callback) callback();
        mRuntimeResStore->Clear();
        mIsReseting = false;
    }
}

// Finishes the running loads at once instead of over several frames. It takes the first entry anew
// on each round and removes it before the load, because callbacks may change the map; loads that
// they add are worked off as well.
void AssetMgr::PrepareResetSync() {
    while (!mRunningLoadRequestMap.empty()) {
        auto it = mRunningLoadRequestMap.begin();
        auto request = std::move(it->second);
        mRunningLoadRequestMap.erase(it);
        // Its result is not used, and what it throws must not stop the reset: its callers are still
        // told.
        try {
            request->SyncLoad();
        } catch (const std::exception& e) {
            Log::Fatal("asset:" + request->GetAssetKey() + " load failed. " + e.what());
        }
        request->FinishAsyncLoad(LoadErrno::AssetMgrResetting);
        LoadRequestFactory::Relese(request);
    }
}

// Drops what is still running without calling FinishAsyncLoad. PrepareResetSync is the step that
// answers waiting callers, so it belongs before this one.
void AssetMgr::ResetSync() {
    mRunningLoadRequestMap.clear();
    if (mRuntimeResStore) mRuntimeResStore->Clear();
}

// Only records the wish; Update does the work once the running map is empty. A second call before
// that replaces the first callback.
void AssetMgr::Reset(Engine::Delegate<void()> aResetDoneCallback) {
    mResetDoneCallback = std::move(aResetDoneCallback);
    mIsReseting = true;
}

void AssetMgr::SetLogFunc(LogFunc aDebugLog, LogFunc aInfoLog, LogFunc aWarnLog, LogFunc aFatalLog) {
    Log::SetLogFunc(std::move(aDebugLog), std::move(aInfoLog), std::move(aWarnLog), std::move(aFatalLog));
}

}  // namespace Quorvalin::AssetManager
