#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Object.h"
#include "host/assets/list/AssetListParser.h"

namespace Quorvalin::AssetManager::ResourceProvider {

/// One asset list in memory (docs/formats/asset-list.md): which bundle holds an asset path, which
/// bundles a bundle depends on, which hashed file stands behind a resource name. Main thread.
/// The resource provider reaches it through an IAssetList that forwards to it.
class AssetList : public Engine::Object {
public:
    AssetList();
    ~AssetList() override;

    /// Keeps the text when its first line is a version X.Y.Z; does not parse the rest.
    bool Init(const std::string& aAssetListContent);
    /// Parses the kept text; on failure the maps stay as they were.
    virtual bool Load();
    /// Rebuilds the asset-path and resource-name lookups from the maps.
    bool UpdateRuntimeData();
    /// Empty maps: a list with nothing in it.
    bool LoadEmptyAssetList();
    std::string Serialize();
    /// Adds the other list's entries, all or nothing. UpdateRuntimeData makes them visible.
    bool MergeAssetList(AssetList& aAssetList);
    /// Forgets the text, the resource files and the extra lists.
    void Clean();

    virtual bool IsAssetExist(const std::string& aAssetKey);
    virtual bool IsBundleExist(const std::string& aBundleName);
    bool GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName);
    bool GetDependentBundlesOfBundle(const std::string& aBundleName, std::vector<std::string>& aDepBundleArr);
    bool IsResFileExist(const std::string& aResType, const std::string& aResName);
    bool GetResFileByName(const std::string& aResType, const std::string& aResName, std::string& aFileName);

    QV_PROPERTY std::string Version() const { return mVersion; }
    QV_PROPERTY std::string AssetListContent() const { return mContent; }
    /// Bundle file name → entry; empty until a load or a setter fills it.
    QV_PROPERTY ResourceProvider::BundleFileMap& BundleFileMap() { return mBundleFileMap; }
    /// Resource type → (hashed file name → entry).
    QV_PROPERTY ResourceProvider::ResFileMap& ResFileMap() { return mResFileMap; }
    QV_NO_SCRIPT const ResourceProvider::BundleFileMap& BundleFileMapRef() const { return mBundleFileMap; }
    QV_NO_SCRIPT const ResourceProvider::ResFileMap& ResFileMapRef() const { return mResFileMap; }
    std::map<std::string, std::vector<std::string>>& ExtraInfo() { return mExtraInfoMap; }
    void SetBundleFileMap(const std::map<std::string, BundleFileInfo>& aMap);
    void SetResFileMap(const std::map<std::string, std::map<std::string, ResFileInfo>>& aMap);
    void SetExtraInfoMap(const std::map<std::string, std::vector<std::string>>& aMap);

private:
    std::string mVersion;
    std::string mContent;
    bool mMapsSet = false;
    bool mRuntimeBuilt = false;
    ResourceProvider::BundleFileMap mBundleFileMap;
    ResourceProvider::ResFileMap mResFileMap;
    ResourceProvider::ExtraInfoMap mExtraInfoMap;
    std::map<std::string, std::map<std::string, std::string>> mResName2FileMap;
    std::map<std::string, std::string> mAssetPath2BundleMap;
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
