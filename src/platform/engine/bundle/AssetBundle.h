#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/bundle/Asset.h"

namespace Engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;
class BundleStream;

/// One loaded bundle: a zip read in ranges through a BundleStream (docs/formats/bundle.md). Only the
/// zip's directory is read when the bundle loads; each asset's bytes are read when it is loaded.
///
/// An asset is named by its key (its path in the bundle) or by its file name alone. Loading an asset
/// twice gives the same object. Unload(true) destroys every object loaded from the bundle.
/// Any thread; loads of one bundle take turns.
class AssetBundle : public Object {
public:
    QV_NO_SCRIPT AssetBundle();
    ~AssetBundle() override;

    /// The bundle in `aStream`; null, with a warning naming `aName`, when it is not a readable zip.
    QV_NO_SCRIPT static std::shared_ptr<AssetBundle> LoadFromStream(std::shared_ptr<BundleStream> aStream,
                                                                    const std::string& aName = "");
    /// The same on a loader thread.
    QV_NO_SCRIPT static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(
        std::shared_ptr<BundleStream> aStream, const std::string& aName = "", int aPriority = 0);
    /// A plain bundle file on disk.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& aPath);

    /// The name given at load (the bundle's file name for the host).
    QV_PROPERTY std::string Name() const { return mName; }
    /// Every asset key, in the bundle's order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& aName) const;

    /// The asset of that key or file name; null when the bundle has none or its bytes cannot be read.
    std::shared_ptr<Asset> LoadAsset(const std::string& aName);
    /// The asset followed by its parts, in the bundle's order; empty when there is none.
    std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(const std::string& aName);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& aName);
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(const std::string& aName);

    /// Closes the bundle and lets go of its stream. With `aUnloadAllLoadedObjects` every object loaded
    /// from it is destroyed; without, they live on apart from the bundle. Later loads give nothing.
    void Unload(bool aUnloadAllLoadedObjects);
    QV_PROPERTY bool IsUnloaded() const;
    /// Unloads every bundle of the process that is still open, as Unload(aUnloadAllObjects) each.
    /// Any thread; a bundle still being opened on a loader thread is not among them.
    QV_NO_SCRIPT static void UnloadAllAssetBundles(bool aUnloadAllObjects);

    /// Bundles loaded and not yet unloaded in the process.
    QV_PROPERTY static int LoadedCount();

private:
    friend class AssetBundleRequest;
    struct Entry {
        std::string key;
        std::vector<int64_t> parts;  // zip indices; a single file has one and no parts
        bool grouped = false;
    };
    bool Open(std::shared_ptr<BundleStream> aStream, const std::string& aName);
    const Entry* Find(const std::string& aName) const;
    std::shared_ptr<Asset> Materialize(int64_t aIndex);
    std::vector<std::shared_ptr<Asset>> LoadLocked(const std::string& aName, bool aWithParts);

    mutable std::mutex mLock;
    std::string mName;
    std::shared_ptr<BundleStream> mStream;
    void* mZip = nullptr;
    std::vector<Entry> mEntries;
    std::map<std::string, size_t> mByKey;
    std::map<std::string, size_t> mByFileName;
    std::map<int64_t, std::shared_ptr<Asset>> mLoaded;
    std::map<std::string, std::shared_ptr<Asset>> mGroups;
};

}  // namespace Engine
