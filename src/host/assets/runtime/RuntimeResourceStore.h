#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/core/ObjectPool.h"

namespace Quorvalin::AssetManager {

class RuntimeAssetInfo;
class RuntimeBundleInfo;

/// What is loaded: one record per asset key and one per bundle, each with its count. An asset record
/// holds one count on its bundle and on each of that bundle's dependencies; a bundle whose count is
/// 0 is unloaded by RemoveUnusedAssets or Clear. Main thread.
class RuntimeResourceStore : public Engine::Object {
public:
    RuntimeResourceStore();
    ~RuntimeResourceStore() override;

    /// The record of the asset key (or of the bundle name); false and null when there is none.
    bool TryGetRuntimeAsset(const std::string& aAssetKey, std::shared_ptr<RuntimeAssetInfo>& aInfo);
    bool TryGetRuntimeBundle(const std::string& aBundleKey, std::shared_ptr<RuntimeBundleInfo>& aInfo);
    bool IsAssetLoaded(const std::string& aAssetKey);
    /// A record from the store's pool, to be filled with Init and added.
    std::shared_ptr<RuntimeAssetInfo> NewRuntimeAssetInfoObj();
    std::shared_ptr<RuntimeBundleInfo> NewRuntimeBundleInfoObj();
    /// Adds the record and takes its bundle counts; RuntimeBundleNotFound when its bundle or a
    /// dependency has no record (then no count is taken). Throws for a null record.
    LoadErrno AddRuntimeAsset(std::shared_ptr<RuntimeAssetInfo> aInfo);
    /// A name already in the store keeps its old record. Throws for a null record.
    void AddRuntimeBundle(std::shared_ptr<RuntimeBundleInfo> aInfo);
    /// +1 on the asset record; false when there is none.
    bool AddAssetRef(const std::string& aAssetKey);
    /// -1 on the asset record; the record goes at 0 or less.
    void ReturnAsset(const std::string& aAssetKey);
    /// Removes the record when its count is 0 or less.
    void RemoveAsset(const std::string& aAssetKey);
    /// Unloads every bundle whose count has been 0 for at least `aDelay` seconds of game time. A
    /// bundle whose load is still running is left until its load has ended.
    void RemoveUnusedAssets(float aDelay);
    /// Drops every record and unloads every bundle with its objects.
    void Clear();
    /// Every asset key and every bundle name with its count.
    void ReportAssetUsage(std::map<std::string, int>& aAssetRefMap, std::map<std::string, int>& aBundleRefMap);
    /// (asset records, bundle records). A pair does not cross to scripts: they read the same two
    /// numbers as AssetRecordCount and BundleRecordCount.
    QV_NO_SCRIPT std::pair<int, int> GetAssetUsageCount() const;
    int AssetRecordCount() const { return static_cast<int>(mRuntimeAssetMap.size()); }
    int BundleRecordCount() const { return static_cast<int>(mRuntimeBundleMap.size()); }

private:
    bool DoRemoveAsset(const std::shared_ptr<RuntimeAssetInfo>& aInfo);

    std::unordered_map<std::string, std::shared_ptr<RuntimeAssetInfo>> mRuntimeAssetMap;
    std::unordered_map<std::string, std::shared_ptr<RuntimeBundleInfo>> mRuntimeBundleMap;
    ObjectPool<RuntimeAssetInfo> mRuntimeAssetInfoPool{1024};
    ObjectPool<RuntimeBundleInfo> mRuntimeBundleInfoPool{1024};
    std::vector<std::string> mUnloadBundleNames;
};

}  // namespace Quorvalin::AssetManager
