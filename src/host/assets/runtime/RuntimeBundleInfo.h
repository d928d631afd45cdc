#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"

namespace Engine {
class AssetBundle;
}

namespace Quorvalin::AssetManager {

class IBundleLoader;

/// The store's record of one bundle: its loader and its count (the asset records that need it).
/// Main thread.
class QV_NO_SCRIPT RuntimeBundleInfo : public IPoolable {
public:
    void Init(const std::string& aBundleKey, const std::vector<std::string>& aDepBundles);
    /// Keeps the loader and marks the record loading; nothing when it is loading already.
    void StartLoad(std::shared_ptr<IBundleLoader> aBundleLoader);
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

    const std::string& RuntimeBundleKey() const { return mRuntimeBundleKey; }
    const std::vector<std::string>& DependentBundles() const { return mDependentBundles; }
    const std::shared_ptr<IBundleLoader>& BundleLoader() const { return mBundleLoader; }
    int RefCount() const { return mRefCount; }
    bool IsLoading() const { return mIsLoading; }
    /// Seconds of game time; 0 for a new record.
    float RefZeroTime() const { return mRefZeroTime; }
    std::shared_ptr<Engine::AssetBundle> Bundle() const;
    bool IsLoaded() const { return Bundle() != nullptr; }

private:
    std::string mRuntimeBundleKey;
    std::vector<std::string> mDependentBundles;
    std::shared_ptr<IBundleLoader> mBundleLoader;
    int mRefCount = 0;
    bool mIsLoading = false;
    float mRefZeroTime = 0;
};

}  // namespace Quorvalin::AssetManager
