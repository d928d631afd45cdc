#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/assets/core/IPoolable.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::AssetManager {

/// The store's record of one asset key: its objects and its count. Main thread.
///
/// The count is the live references of the current generation made for it, plus 1 while an
/// asynchronous request holds it loading, plus 1 while its request calls the callers back.
class RuntimeAssetInfo : public Engine::Object, public IPoolable {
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

    QV_PROPERTY const std::string& AssetKey() const { return mAssetKey; }
    QV_PROPERTY const std::string& BundleKey() const { return mBundleKey; }
    /// A scene: loaded with no object once its bundles are.
    QV_PROPERTY bool IsSceneAsset() const { return mIsSceneAsset; }
    /// The main asset; null for a scene and for an asynchronous load that found none in the bundle.
    QV_PROPERTY const std::shared_ptr<Engine::Asset>& Asset() const { return mAsset; }
    /// The sub-assets in the order they were added; null until they are loaded. Scripts ask for
    /// them by name (FindSubAsset).
    using SubAssets = std::vector<std::pair<std::string, std::shared_ptr<Engine::Asset>>>;
    QV_NO_SCRIPT const std::shared_ptr<SubAssets>& SubAssetMap() const { return mSubAssetMap; }
    /// The sub-asset of that name; null when there is none or they are not loaded.
    std::shared_ptr<Engine::Asset> FindSubAsset(const std::string& aName) const;
    QV_PROPERTY bool IsSubAssetFilled() const { return mSubAssetMap != nullptr; }
    QV_PROPERTY int RefCount() const { return mRefCount; }
    /// The asset step has run.
    QV_PROPERTY bool IsLoaded() const { return mIsLoaded; }
    QV_PROPERTY void IsLoaded(bool aLoaded) { mIsLoaded = aLoaded; }
    /// An asynchronous request holds the loading hold.
    QV_PROPERTY bool IsLoading() const { return mIsLoading; }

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
