#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "host/assets/core/AssetManagerSetting.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/core/Log.h"
#include "host/assets/runtime/AssetReference.h"
#include "platform/engine/bundle/Asset.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::AssetManager {

class ILoadRequest;
class IResourceProvider;
class ReturnAssetInfo;
class RuntimeResourceStore;

/// Loads assets out of bundles by key, at once or over frames, keeps every loaded asset and bundle
/// under a count, and unloads unreferenced bundles once the engine's allocated memory passes the
/// setting's threshold.
///
/// A load key is an asset key, perhaps followed by a sub-asset name in brackets ("ui/icons.atlas[sword]").
/// Callbacks of asynchronous loads run in a later frame step, never inside the call that starts them.
/// Main thread, except ReturnAsset (any thread).
class AssetMgr : public Engine::Component {
public:
    using ActionAssetReferenceAssets =
        Engine::Delegate<void(std::shared_ptr<AssetReference>, std::vector<std::shared_ptr<Engine::Asset>>)>;

    AssetMgr();
    ~AssetMgr() override;

    /// The one manager; null until made. Any thread.
    QV_PROPERTY static std::shared_ptr<AssetMgr> Instance();
    QV_NO_SCRIPT static void SetInstance(std::shared_ptr<AssetMgr> aInstance);
    /// Finds or makes the scene object `aName` (kept across scene loads) with a manager on it.
    static void CreateAssetMgrInstance(const std::string& aName);

    /// A fresh store, request map and return queue for a new asset list; raises the generation.
    QV_NO_SCRIPT void Init(std::shared_ptr<IResourceProvider> aResourceProvider);

    std::shared_ptr<AssetReference> LoadAssetSync(const std::string& aLoadAssetKey, int aPriority);
    void LoadAssetAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback, int aPriority);
    /// The bundles of a scene; the reference holds no object.
    std::shared_ptr<AssetReference> LoadSceneAssetSync(const std::string& aSceneName, int aPriority);
    void LoadSceneAssetAsync(const std::string& aSceneName, ActionAssetReference aCallback, int aPriority);
    /// The asset with every sub-asset; the callback gets the reference and the sub-assets in bundle order.
    void LoadAllSubAssetsAsync(const std::string& aLoadAssetKey, ActionAssetReferenceAssets aCallback, int aPriority);

    /// Splits "path[sub]" into "path" and "sub"; without a final "]" the whole key and no sub-asset.
    /// An empty key, or a final "]" without an opening "[", is logged as a bad key.
    static void ParseAssetKey(const std::string& aLoadAssetKey, std::string& aAssetKey,
                              std::optional<std::string>& aSubAssetName);

    bool AddAssetRef(const std::string& aRuntimeAssetKey);
    /// Queues the return of one count, applied at the next frame step if `aGeneration` is current.
    /// Any thread.
    void ReturnAsset(const std::string& aRuntimeAssetKey, int aGeneration);
    std::shared_ptr<AssetReference> CreateAssetReference(const std::string& aAssetKey,
                                                         const std::string& aRuntimeAssetKey,
                                                         std::shared_ptr<Engine::Asset> aAsset, LoadErrno aErrno);
    std::shared_ptr<AssetReference> CreateAssetReferenceFromRuntimeAssetInfo(const std::string& aLoadAssetKey,
                                                                             const std::string& aAssetKey,
                                                                             const std::string& aSubAssetName);

    /// Finishes every running request at once; their callers get AssetMgrResetting.
    void PrepareResetSync();
    /// Forgets the running requests uncalled and clears the store, unloading every bundle.
    void ResetSync();
    /// From now on requests finish with AssetMgrResetting; once none runs, a frame step calls
    /// `aResetDoneCallback` and clears the store.
    void Reset(Engine::Delegate<void()> aResetDoneCallback);
    /// The package log's sinks (Log::SetLogFunc, which says on which thread each runs).
    static void SetLogFunc(LogFunc aDebugLog, LogFunc aInfoLog, LogFunc aWarnLog, LogFunc aFatalLog);

    QV_PROPERTY int RunningReqNum() const { return static_cast<int>(mRunningLoadRequestMap.size()); }
    QV_PROPERTY int Generation() const { return mGeneration; }
    QV_PROPERTY std::shared_ptr<RuntimeResourceStore> RuntimeResStore() const { return mRuntimeResStore; }
    QV_PROPERTY std::shared_ptr<AssetManagerSetting> Setting() const { return mSetting; }
    QV_NO_SCRIPT std::shared_ptr<IResourceProvider> ResourceProvider() const { return mResourceProvider; }

    /// The frame step: polls running requests, serves the finished ones, applies queued returns,
    /// unloads under memory pressure and completes a pending Reset.
    QV_NO_SCRIPT void Update();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    struct ReturnQueue {
        std::mutex lock;
        std::vector<std::shared_ptr<ReturnAssetInfo>> items;  // in arrival order
    };
    void StartAsyncLoad(const std::string& aLoadAssetKey, const std::string& aAssetKey,
                        const std::optional<std::string>& aSubAssetName, bool aHasSubAsset, bool aIsScene,
                        ActionAssetReference aCallback, int aPriority);
    std::shared_ptr<AssetReference> SyncLoad(const std::string& aLoadAssetKey, const std::string& aAssetKey,
                                             const std::optional<std::string>& aSubAssetName, bool aIsScene,
                                             int aPriority);
    std::shared_ptr<ReturnQueue> CurrentReturnQueue() const;

    std::shared_ptr<IResourceProvider> mResourceProvider;
    std::shared_ptr<RuntimeResourceStore> mRuntimeResStore;
    std::shared_ptr<AssetManagerSetting> mSetting;
    int mGeneration = 0;
    std::map<std::string, std::shared_ptr<ILoadRequest>> mRunningLoadRequestMap;
    std::vector<std::shared_ptr<ILoadRequest>> mFinishLoadReqList;
    mutable std::mutex mReturnQueueLock;
    std::shared_ptr<ReturnQueue> mReturnAssetInfoQueue;
    Engine::Delegate<void()> mResetDoneCallback;
    bool mIsReseting = false;
};

}  // namespace Quorvalin::AssetManager
