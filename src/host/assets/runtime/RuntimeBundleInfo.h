#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/assets/core/IPoolable.h"
#include "platform/engine/bundle/AssetBundle.h"

namespace Quorvalin::AssetManager {

class IBundleLoader;

/// The store's record of one bundle: its loader and its count (the asset records that need it).
/// Main thread.
class RuntimeBundleInfo : public Engine::Object, public IPoolable {
public:
    void Init(const std::string& aBundleKey, const std::vector<std::string>& aDepBundles);
    /// Keeps the loader and marks the record loading; nothing when it is loading already. Loaders
    /// come from the native resource provider, which scripts do not reach.
    QV_NO_SCRIPT void StartLoad(std::shared_ptr<IBundleLoader> aBundleLoader);
    void EndLoad();
    /// Blocks until the loader's asynchronous load has ended, then ends the record's load.
    std::shared_ptr<Engine::AssetBundle> WaitForAsyncLoadDone();
    int AddRef() { return ++mRefCount; }
    /// Stamps RefZeroTime when the count goes from 1 to 0.
    int RemoveRef();
    void OnAddToMemory() {}
    /// Unloads the bundle with every object loaded from it and releases the loader's file.
    void OnRemoveFromMemory();
    void Recycle() override {}

    QV_PROPERTY const std::string& RuntimeBundleKey() const { return mRuntimeBundleKey; }
    /// The bundle's dependencies as the asset list gave them when the record was made.
    QV_PROPERTY const std::vector<std::string>& DependentBundles() const { return mDependentBundles; }
    QV_NO_SCRIPT const std::shared_ptr<IBundleLoader>& BundleLoader() const { return mBundleLoader; }
    QV_PROPERTY int RefCount() const { return mRefCount; }
    /// An asynchronous load is running.
    QV_PROPERTY bool IsLoading() const { return mIsLoading; }
    /// When the count last went from 1 to 0, in seconds of game time; 0 for a new record.
    QV_PROPERTY float RefZeroTime() const { return mRefZeroTime; }
    /// The loader's bundle; null without a loader or before it has loaded.
    QV_PROPERTY std::shared_ptr<Engine::AssetBundle> Bundle() const;
    QV_PROPERTY bool IsLoaded() const { return Bundle() != nullptr; }

private:
    std::string mRuntimeBundleKey;
    std::vector<std::string> mDependentBundles;
    std::shared_ptr<IBundleLoader> mBundleLoader;
    int mRefCount = 0;
    bool mIsLoading = false;
    float mRefZeroTime = 0;
};

}  // namespace Quorvalin::AssetManager
