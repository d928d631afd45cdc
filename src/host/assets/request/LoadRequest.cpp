/*
 * Loads one asset in two stages: first its bundles through their handlers, then the asset out of
 * its own bundle. Init builds the handlers, and the asynchronous or synchronous methods drive
 * them. The first error of Init or of an asynchronous step stays in mLoadErrno, and later steps
 * stop on it. FinishAsyncLoad hands the result to the waiting responses and drops the asset's
 * record if nobody holds it afterwards; Recycle then empties the request for its next use.
 */
#include "host/assets/request/LoadRequest.h"

#include <exception>

#include "base/Error.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/provider/IResourceProvider.h"
#include "host/assets/request/AssetLoadHandler.h"
#include "host/assets/request/AsyncLoadResponse.h"
#include "host/assets/request/BundleLoadHandler.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeBundleInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"

namespace Quorvalin::AssetManager {

ObjectPool<LoadRequest>& LoadRequest::Pool() {
    static ObjectPool<LoadRequest> pool(128);
    return pool;
}

LoadRequest::~LoadRequest() = default;

LoadErrno LoadRequest::Init(const std::string& aAssetKey, int aPriority, bool aHasSubAsset, bool aIsSceneAsset) {
    mAssetKey = aAssetKey;
    mLoadErrno = LoadErrno::Ok;
    mAllBundleLoaded = false;
    mBundleLoadHandlerArr.clear();
    auto& manager = *AssetMgr::Instance();
    if (manager.RuntimeResStore()->IsAssetLoaded(aAssetKey))
        return mLoadErrno = InitLoaded(aPriority, aHasSubAsset, aIsSceneAsset);

    auto& provider = *manager.ResourceProvider();
    std::string bundle;
    if (!provider.GetBundleOfAsset(aAssetKey, bundle)) {
        Log::Fatal("asset:" + aAssetKey + " not found");
        return mLoadErrno = LoadErrno::AssetNotFound;
    }
    std::vector<std::string> deps;
    if (!provider.GetDependentBundlesOfBundle(bundle, deps)) {
        Log::Fatal("bundle:" + bundle + " not found");
        return mLoadErrno = LoadErrno::BundleNotFound;
    }
    auto main = BundleLoadHandler::Pool().Get();
    if (LoadErrno code = main->Init(bundle, aPriority); code != LoadErrno::Ok) return mLoadErrno = code;
    // The asset's own bundle must go in first, because LoadedAssetBundle takes the front element.
    // Bundle "ui" with dependencies "fonts" and "common" gives three handlers, with "ui" at index
    // 0.
    mBundleLoadHandlerArr.push_back(std::move(main));
    for (auto& dep : deps) {
        auto handler = BundleLoadHandler::Pool().Get();
        if (LoadErrno code = handler->Init(dep, aPriority); code != LoadErrno::Ok) {
            Log::Fatal("dep bundle:" + dep + " init failed");
            return mLoadErrno = code;
        }
        mBundleLoadHandlerArr.push_back(std::move(handler));
    }
    auto asset = AssetLoadHandler::Pool().Get();
    // The two flags go in the opposite order to this method's own parameters; both are bool, so a
    // swap would compile unnoticed.
    if (LoadErrno code = asset->Init(aAssetKey, aPriority, aIsSceneAsset, aHasSubAsset); code != LoadErrno::Ok)
        return mLoadErrno = code;
    mAssetLoadHandler = std::move(asset);
    mResponseQueue.clear();
    mAllBundleLoaded = false;
    return LoadErrno::Ok;
}

// Shortcut for an asset whose record is already loaded. If this request still needs something from
// the bundle, one handler for the asset's own bundle is enough to reach it; otherwise the handler
// list stays empty. Either way the bundle stage is marked as done.
LoadErrno LoadRequest::InitLoaded(int aPriority, bool aHasSubAsset, bool aIsSceneAsset) {
    auto asset = AssetLoadHandler::Pool().Get();
    if (LoadErrno code = asset->Init(mAssetKey, aPriority, aIsSceneAsset, aHasSubAsset); code != LoadErrno::Ok)
        return code;
    if (!asset->IsAllLoaded()) {
        auto handler = BundleLoadHandler::Pool().Get();
        if (LoadErrno code = handler->Init(asset->AssetInfo()->BundleKey(), aPriority); code != LoadErrno::Ok)
            return code;
        mBundleLoadHandlerArr.push_back(std::move(handler));
    }
    mAssetLoadHandler = std::move(asset);
    mAllBundleLoaded = true;
    return LoadErrno::Ok;
}

void LoadRequest::AddLoadResponse(std::shared_ptr<AsyncLoadResponse> aRsp) {
    mResponseQueue.push_back(std::move(aRsp));
}

LoadErrno LoadRequest::StartAsyncLoad() {
    if (mLoadErrno != LoadErrno::Ok) return mLoadErrno;
    for (auto& handler : mBundleLoadHandlerArr)
        if ((mLoadErrno = handler->StartAsyncLoad()) != LoadErrno::Ok) return mLoadErrno;
    // PollAsyncLoad prepares the asset only at the end of the bundle stage, which this request
    // skips, so it has to happen here.
    if (mAllBundleLoaded)
        if ((mLoadErrno = PrepareAsyncLoadAsset()) != LoadErrno::Ok) return mLoadErrno;
    // Reached only when every step above succeeded. After an earlier failure no loading count was
    // taken, and EndLoad in FinishAsyncLoad leaves the count alone.
    mAssetLoadHandler->AssetInfo()->StartLoad();
    return LoadErrno::Ok;
}

std::shared_ptr<RuntimeBundleInfo> LoadRequest::LoadedAssetBundle() const {
    if (mBundleLoadHandlerArr.empty()) {
        Log::Fatal("bundleArr not init");
        return nullptr;
    }
    auto bundle = mBundleLoadHandlerArr.front()->BundleInfo();
    if (!bundle->IsLoaded()) {
        Log::Fatal("bundle:" + bundle->RuntimeBundleKey() + " not load");
        return nullptr;
    }
    return bundle;
}

LoadErrno LoadRequest::PrepareAsyncLoadAsset() {
    // Must come before the bundle lookup: a fully loaded asset has no bundle handlers, and
    // LoadedAssetBundle would report that as an error.
    if (mAssetLoadHandler->IsAllLoaded()) return LoadErrno::Ok;
    auto bundle = LoadedAssetBundle();
    return bundle ? mAssetLoadHandler->PrepareAsyncLoad(bundle->Bundle()) : LoadErrno::Unknown;
}

bool LoadRequest::UpdateAsyncLoad() {
    if (mLoadErrno != LoadErrno::Ok) return true;
    // What the bundle holds may be refused on the way (two sub-assets of one name): the request
    // fails, as a synchronous load does, instead of failing every later frame step with it.
    try {
        return PollAsyncLoad();
    } catch (const std::exception& e) {
        Log::Fatal("asset:" + mAssetKey + " load failed. " + e.what());
        mLoadErrno = LoadErrno::Unknown;
        return true;
    }
}

bool LoadRequest::PollAsyncLoad() {
    if (!mAllBundleLoaded) {
        // Stops at the first unfinished bundle, so later ones are not polled by this request in
        // that frame. Finished handlers simply answer true again. Once all are done, the asset
        // stage starts in the same call.
        for (auto& handler : mBundleLoadHandlerArr)
            if (!handler->UpdateAsyncLoad()) return false;
        if ((mLoadErrno = PrepareAsyncLoadAsset()) != LoadErrno::Ok) return true;
        mAllBundleLoaded = true;
    }
    if (!mAssetLoadHandler->UpdateAsyncLoad()) return false;
    if (!mAssetLoadHandler->AssetInfo()->IsLoaded()) {
        Log::Fatal("asset:" + mAssetKey + " load failed.");
        mLoadErrno = LoadErrno::Unknown;
    }
    return true;
}

void LoadRequest::FinishAsyncLoad(LoadErrno aErrno) {
    if (aErrno != LoadErrno::Ok) mLoadErrno = aErrno;
    // Null when Init failed before it had an asset handler; the responses then get the error code
    // with no record.
    std::shared_ptr<RuntimeAssetInfo> record = mAssetLoadHandler ? mAssetLoadHandler->AssetInfo() : nullptr;
    if (record) {
        record->EndLoad();
        // Keeps the count above zero during the callbacks. With no other holder it goes from 1
        // (loading) to 0 in EndLoad and back to 1 here. If the callbacks add one reference it
        // reaches 2, and RemoveRef leaves 1, so the record stays; with none it falls to 0 and the
        // record is removed.
        record->AddRef();
    }
    // The loop runs on a local list, so a callback that adds a response to this request cannot
    // invalidate the iteration.
    auto responses = std::move(mResponseQueue);
    mResponseQueue.clear();
    for (auto& response : responses) {
        // Caught per response, so that one failing callback does not keep the others from being
        // called or this one from going back to its pool.
        try {
            response->OnLoadComplete(record, mLoadErrno);
        } catch (const Engine::Error& e) {
            Log::Fatal(std::string("deal response failed. ") + e.what() + " " + e.StackTrace());
        } catch (const std::exception& e) {
            Log::Fatal(std::string("deal response failed. ") + e.what() + " " + Engine::Error::CaptureStack());
        }
        AsyncLoadResponse::Pool().Restore(response);
    }
    if (record) {
        record->RemoveRef();
        // OnRemoveFromMemory clears the key, so an empty key means the record was already taken
        // down and must not be removed again.
        if (record->RefCount() <= 0 && !record->AssetKey().empty())
            AssetMgr::Instance()->RuntimeResStore()->RemoveAsset(record->AssetKey());
    }
}

LoadErrno LoadRequest::SyncLoad() {
    if (mLoadErrno != LoadErrno::Ok) return mLoadErrno;
    if (mAssetLoadHandler->IsAllLoaded()) return LoadErrno::Ok;
    if (!mAllBundleLoaded)
        for (auto& handler : mBundleLoadHandlerArr)
            if (LoadErrno code = handler->SyncLoad(); code != LoadErrno::Ok) return code;
    auto bundle = LoadedAssetBundle();
    return bundle ? mAssetLoadHandler->SyncLoad(bundle->Bundle()) : LoadErrno::Unknown;
}

void LoadRequest::Recycle() {
    for (auto& response : mResponseQueue) AsyncLoadResponse::Pool().Restore(response);
    mResponseQueue.clear();
    if (mAssetLoadHandler) AssetLoadHandler::Pool().Restore(mAssetLoadHandler);
    mAssetLoadHandler.reset();
    for (auto& handler : mBundleLoadHandlerArr) BundleLoadHandler::Pool().Restore(handler);
    mBundleLoadHandlerArr.clear();
    mLoadErrno = LoadErrno::Ok;
    mAllBundleLoaded = false;
    mAssetKey.clear();
}

}  // namespace Quorvalin::AssetManager
