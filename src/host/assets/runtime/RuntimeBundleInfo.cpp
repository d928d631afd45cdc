/*
 * Holds a bundle's loader and moves it through its start, end and unload hooks, guarded by the
 * loading flag. The bundle itself is read through the loader, so it is reachable only while the
 * loader is kept. The count is separate from loading: StartLoad and EndLoad do not touch it.
 */
#include "host/assets/runtime/RuntimeBundleInfo.h"

#include "base/Format.h"
#include "host/assets/core/Log.h"
#include "host/assets/provider/IBundleLoader.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::AssetManager {

void RuntimeBundleInfo::Init(const std::string& aBundleKey, const std::vector<std::string>& aDepBundles) {
    mRuntimeBundleKey = aBundleKey;
    mDependentBundles = aDepBundles;
    mBundleLoader.reset();
    mRefCount = 0;
    mIsLoading = false;
    mRefZeroTime = 0;
}

void RuntimeBundleInfo::StartLoad(std::shared_ptr<IBundleLoader> aBundleLoader) {
    if (mIsLoading) {
        Log::Warn("bundle:" + mRuntimeBundleKey + " already loading");
        return;
    }
    mBundleLoader = std::move(aBundleLoader);
    mIsLoading = true;
    if (mBundleLoader) mBundleLoader->OnStartLoad();
}

void RuntimeBundleInfo::EndLoad() {
    // Makes a repeated end harmless: after WaitForAsyncLoadDone has cleared the flag, OnLoaded
    // does not run a second time.
    if (!mIsLoading) return;
    mIsLoading = false;
    if (mBundleLoader) mBundleLoader->OnLoaded();
}

std::shared_ptr<Engine::AssetBundle> RuntimeBundleInfo::WaitForAsyncLoadDone() {
    auto bundle = mBundleLoader ? mBundleLoader->WaitForAsyncLoadDone() : nullptr;
    // Loading ends even when the result is null; the caller has to check the returned bundle.
    mIsLoading = false;
    if (mBundleLoader) mBundleLoader->OnLoaded();
    return bundle;
}

int RuntimeBundleInfo::RemoveRef() {
    --mRefCount;
    // Stamps the moment the last holder leaves. Going from 1 to 0 sets the time, while a surplus
    // call from 0 to -1 only warns and keeps it.
    if (mRefCount == 0) mRefZeroTime = static_cast<float>(Engine::Time::GameTime());
    if (mRefCount < 0)
        Log::Warn(Engine::Format("RuntimeBundleInfo invalid RefCount:{0}. Key:{1}", mRefCount, mRuntimeBundleKey));
    return mRefCount;
}

std::shared_ptr<Engine::AssetBundle> RuntimeBundleInfo::Bundle() const {
    return mBundleLoader ? mBundleLoader->assetBundle() : nullptr;
}

void RuntimeBundleInfo::OnRemoveFromMemory() {
    // Comes before OnUnload and the reset, because Bundle() needs the loader.
    if (auto bundle = Bundle()) bundle->Unload(true);
    if (mBundleLoader) mBundleLoader->OnUnload();
    mRuntimeBundleKey.clear();
    mDependentBundles.clear();
    mIsLoading = false;
    mRefCount = 0;
    mBundleLoader.reset();
}

}  // namespace Quorvalin::AssetManager
