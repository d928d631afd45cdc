#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"

namespace Engine {
class Asset;
}

namespace Quorvalin::AssetManager {

/// The store's record of one asset key: its objects and its count. Main thread.
///
/// The count is the live references of the current generation made for it, plus 1 while an
/// asynchronous request holds it loading, plus 1 while its request calls the callers back.
class QV_NO_SCRIPT RuntimeAssetInfo : public IPoolable {
public:
    void Init(const std::string& aAssetKey, const std::string& aBundleKey, bool aIsSceneAsset);
    /// The loading hold: one count until EndLoad.
    void StartLoad();
    void EndLoad();
    int AddRef() { return ++mRefCount; }
    int RemoveRef();
    void OnAssetLoaded(std::shared_ptr<Engine::Asset> aAsset);
    /// Every object of the list but the main asset, under its object name, in list order.
    void FillSubAssets(const std::vector<std::shared_ptr<Engine::Asset>>& aAssets);
    void OnAddToMemory() {}
    void OnRemoveFromMemory();
    void Recycle() override {}

    const std::string& AssetKey() const { return mAssetKey; }
    const std::string& BundleKey() const { return mBundleKey; }
    bool IsSceneAsset() const { return mIsSceneAsset; }
    const std::shared_ptr<Engine::Asset>& Asset() const { return mAsset; }
    /// The sub-assets in the order they were added; null until they are loaded.
    using SubAssets = std::vector<std::pair<std::string, std::shared_ptr<Engine::Asset>>>;
    const std::shared_ptr<SubAssets>& SubAssetMap() const { return mSubAssetMap; }
    std::shared_ptr<Engine::Asset> FindSubAsset(const std::string& aName) const;
    bool IsSubAssetFilled() const { return mSubAssetMap != nullptr; }
    int RefCount() const { return mRefCount; }
    bool IsLoaded() const { return mIsLoaded; }
    void IsLoaded(bool aLoaded) { mIsLoaded = aLoaded; }
    bool IsLoading() const { return mIsLoading; }

private:
    std::string mAssetKey;
    std::string mBundleKey;
    bool mIsSceneAsset = false;
    std::shared_ptr<Engine::Asset> mAsset;
    std::shared_ptr<SubAssets> mSubAssetMap;
    int mRefCount = 0;
    bool mIsLoaded = false;
    bool mIsLoading = false;
};

}  // namespace Quorvalin::AssetManager
