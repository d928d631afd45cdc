/*
 * Turns one bundle file into an engine bundle by handing the engine a pooled, already opened
 * stream. The two factories differ in when loading begins: the async one starts an engine request
 * at once, the sync one only keeps the stream until SyncLoad. An async loader is polled with
 * UpdateLoad, then OnLoaded moves the result into mAssetBundle. OnUnload comes last, because the
 * engine may read through the stream until then.
 */
#include "host/assets/provider/BundleLoaderWithEncrypt.h"

#include "host/assets/core/Log.h"
#include "host/assets/provider/BundleFileStream.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/AssetBundleCreateRequest.h"

namespace Quorvalin::AssetManager {
namespace {

std::shared_ptr<BundleFileStream> OpenStream(const std::string& aPath, bool aEncrypt, bool aInApk, bool aInAAB) {
    auto stream = BundleFileStream::Pool().Get();
    if (stream->OpenFile(aPath, aEncrypt, aInApk, aInAAB)) return stream;
    Log::Warn("open bundle:" + aPath + " failed");
    return nullptr;  // holds no native file: dropped, not given back
}

// "ui/icons/main.ab" gives "main.ab"; a path without a slash is returned whole.
std::string FileName(const std::string& aPath) {
    size_t slash = aPath.find_last_of('/');
    return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

}  // namespace

std::shared_ptr<BundleLoaderWithEncrypt> BundleLoaderWithEncrypt::CreateAsyncLoader(const std::string& aBundlePath,
                                                                                    int aPriority, bool aEncrypt,
                                                                                    bool aInApk, bool aInAAB) {
    auto stream = OpenStream(aBundlePath, aEncrypt, aInApk, aInAAB);
    if (!stream) return nullptr;
    auto request = Engine::AssetBundle::LoadFromStreamAsync(stream, FileName(aBundlePath), aPriority);
    auto loader = std::make_shared<BundleLoaderWithEncrypt>();
    // The loader shares the stream with the request just started and must hold it until OnUnload,
    // which gives it back to the pool.
    loader->Init(std::move(stream), std::move(request));
    return loader;
}

std::shared_ptr<BundleLoaderWithEncrypt> BundleLoaderWithEncrypt::CreateSyncLoader(const std::string& aBundlePath,
                                                                                   int /*aPriority*/, bool aEncrypt,
                                                                                   bool aInApk, bool aInAAB) {
    auto stream = OpenStream(aBundlePath, aEncrypt, aInApk, aInAAB);
    if (!stream) return nullptr;
    auto loader = std::make_shared<BundleLoaderWithEncrypt>();
    // The null request marks a sync loader: UpdateLoad stays false, WaitForAsyncLoadDone answers
    // null and OnLoaded does nothing.
    loader->Init(std::move(stream), nullptr);
    return loader;
}

void BundleLoaderWithEncrypt::Init(std::shared_ptr<BundleFileStream> aFileStream,
                                   std::shared_ptr<Engine::AssetBundleCreateRequest> aBundleCreateRequest) {
    mFileStream = std::move(aFileStream);
    mBundleCreateRequest = std::move(aBundleCreateRequest);
}

std::shared_ptr<Engine::AssetBundle> BundleLoaderWithEncrypt::SyncLoad() {
    if (!mFileStream) return nullptr;
    mAssetBundle = Engine::AssetBundle::LoadFromStream(mFileStream, FileName(mFileStream->FilePath().value_or("")));
    return mAssetBundle;
}

// Works only between CreateAsyncLoader and OnLoaded, which drops the request. The bundle is
// returned without being stored, so assetBundle stays null until OnLoaded runs.
std::shared_ptr<Engine::AssetBundle> BundleLoaderWithEncrypt::WaitForAsyncLoadDone() {
    if (!mBundleCreateRequest) return nullptr;
    return mBundleCreateRequest->Bundle();
}

bool BundleLoaderWithEncrypt::UpdateLoad() { return mBundleCreateRequest && mBundleCreateRequest->IsDone(); }

void BundleLoaderWithEncrypt::OnLoaded() {
    if (!mBundleCreateRequest) return;
    mAssetBundle = mBundleCreateRequest->Bundle();
    mBundleCreateRequest.reset();
}

void BundleLoaderWithEncrypt::OnUnload() {
    // A load still on a loader thread reads the stream: let it end before the file goes.
    if (mBundleCreateRequest) {
        // Asking for the bundle waits for the load to end. OnLoaded has not taken this bundle
        // over, so it is unloaded here; one already moved to mAssetBundle is not touched by this
        // method.
        if (auto bundle = mBundleCreateRequest->Bundle()) bundle->Unload(true);
        mBundleCreateRequest.reset();
    }
    if (mFileStream) BundleFileStream::Pool().Restore(mFileStream);
    // Dropping the pointer makes a second OnUnload harmless, as the stream is then not restored to
    // the pool twice.
    mFileStream.reset();
}

}  // namespace Quorvalin::AssetManager
