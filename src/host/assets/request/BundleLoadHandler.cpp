/*
 * Binds a bundle name to its shared record in the runtime store, then brings that record to
 * loaded, either over several frames or in one blocking call. Init must succeed first, since the
 * load methods need the record. The loading flag and the loader sit in the record, so a second
 * handler for the same bundle joins a running load instead of starting another.
 */
#include "host/assets/request/BundleLoadHandler.h"

#include "base/Format.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/provider/IBundleLoader.h"
#include "host/assets/provider/IResourceProvider.h"
#include "host/assets/runtime/RuntimeBundleInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"

namespace Quorvalin::AssetManager {

ObjectPool<BundleLoadHandler>& BundleLoadHandler::Pool() {
    static ObjectPool<BundleLoadHandler> pool(256);
    return pool;
}

LoadErrno BundleLoadHandler::Init(const std::string& aBundleName, int aPriority) {
    auto& manager = *AssetMgr::Instance();
    auto store = manager.RuntimeResStore();
    std::shared_ptr<RuntimeBundleInfo> info;
    if (!store->TryGetRuntimeBundle(aBundleName, info)) {
        std::vector<std::string> deps;
        if (!manager.ResourceProvider()->GetDependentBundlesOfBundle(aBundleName, deps))
            return LoadErrno::BundleNotFound;
        info = store->NewRuntimeBundleInfoObj();
        // Filled before it is added, so the store is not handed a record without its key and
        // dependencies.
        info->Init(aBundleName, deps);
        store->AddRuntimeBundle(info);
    }
    mBundleInfo = std::move(info);
    mPriority = aPriority;
    return LoadErrno::Ok;
}

LoadErrno BundleLoadHandler::StartAsyncLoad() {
    if (!mBundleInfo) {
        Log::Fatal("bundleInfo not set");
        return LoadErrno::Unknown;
    }
    if (mBundleInfo->IsLoaded() || mBundleInfo->IsLoading()) return LoadErrno::Ok;
    std::shared_ptr<IBundleLoader> loader;
    // Only the handler that starts the load passes its priority on; one that joins later returns
    // above and changes nothing.
    LoadErrno code = AssetMgr::Instance()->ResourceProvider()->CreateBundleAsyncLoader(mBundleInfo->RuntimeBundleKey(),
                                                                                       mPriority, loader);
    if (code != LoadErrno::Ok) {
        Log::Fatal(Engine::Format("create bundleloader failed. key:{0} err:{1}", mBundleInfo->RuntimeBundleKey(),
                                  LoadErrnoName(code)));
        return code;
    }
    mBundleInfo->StartLoad(std::move(loader));
    return LoadErrno::Ok;
}

bool BundleLoadHandler::UpdateAsyncLoad() {
    if (!mBundleInfo) {
        Log::Fatal("BundleInfo not set");
        return true;
    }
    // When two handlers share a load, the first to see it finish calls EndLoad, and the other gets
    // true here because the record is no longer loading.
    if (mBundleInfo->IsLoaded() || !mBundleInfo->IsLoading()) return true;
    if (!mBundleInfo->BundleLoader() || !mBundleInfo->BundleLoader()->UpdateLoad()) return false;
    mBundleInfo->EndLoad();
    return true;
}

LoadErrno BundleLoadHandler::SyncLoad() {
    if (!mBundleInfo) {
        Log::Fatal("bundleInfo not set");
        return LoadErrno::Unknown;
    }
    if (mBundleInfo->IsLoaded()) return LoadErrno::Ok;
    if (mBundleInfo->IsLoading()) {
        // Blocks on the running asynchronous load. This clears the record's loading flag, so
        // handlers still polling it see it as ended.
        if (!mBundleInfo->WaitForAsyncLoadDone()) {
            Log::Fatal("get null bundle. key:" + mBundleInfo->RuntimeBundleKey());
            return LoadErrno::Unknown;
        }
        return LoadErrno::Ok;
    }
    std::shared_ptr<IBundleLoader> loader;
    LoadErrno code = AssetMgr::Instance()->ResourceProvider()->CreateBundleSyncLoader(mBundleInfo->RuntimeBundleKey(),
                                                                                      mPriority, loader);
    if (code != LoadErrno::Ok) {
        Log::Warn(Engine::Format("create bundleloader failed. key:{0} err:{1}", mBundleInfo->RuntimeBundleKey(),
                                 LoadErrnoName(code)));
        return code;
    }
    if (!loader->SyncLoad()) {
        Log::Fatal("load bundle:" + mBundleInfo->RuntimeBundleKey() + " failed");
        // The record has not been given this loader yet, so it must be released here; the record
        // stays not loading.
        loader->OnUnload();
        return LoadErrno::Unknown;
    }
    // The bundle is already read. This pair hands the loader to the record and runs OnStartLoad
    // and OnLoaded in the same order as an asynchronous load.
    mBundleInfo->StartLoad(loader);
    mBundleInfo->EndLoad();
    return LoadErrno::Ok;
}

}  // namespace Quorvalin::AssetManager
