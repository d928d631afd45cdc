/*
 * Offers bundles from a folder on disk and steps aside for those it does not have. Each request
 * first tests for the file: a missing one answers false, so the next provider is asked, while one
 * that exists but does not open answers true with an error.
 */
#include "host/assets/provider/BundleProviderHotUpdate.h"

#include "host/assets/provider/BundleLoaderWithEncrypt.h"
#include "host/assets/provider/FileUtils.h"

namespace Quorvalin::AssetManager::ResourceProvider {

BundleProviderHotUpdate::BundleProviderHotUpdate(std::string aBundleShippedPath, bool aEncrypt)
    : BundleProviderBasic(std::move(aBundleShippedPath), aEncrypt, false) {
    // The base class starts this flag as true, and a base member cannot be set in the initializer
    // list, so it is changed in the body.
    mIsApk = false;
}

bool BundleProviderHotUpdate::CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                                      std::shared_ptr<IBundleLoader>& aBundleLoader) {
    aErrno = LoadErrno::Ok;
    // Cleared before the file test, so that a false answer leaves no earlier loader in the
    // caller's pointer.
    aBundleLoader.reset();
    std::string path = mBundleShippedPath + aBundleName;
    if (!FileUtils::IsFileExist(path, false)) return false;
    aBundleLoader = BundleLoaderWithEncrypt::CreateAsyncLoader(path, aPriority, mEncrypt, false, false);
    if (!aBundleLoader) aErrno = LoadErrno::CreateBundleLoaderFailed;
    return true;
}

bool BundleProviderHotUpdate::CreateBundleSyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                                     std::shared_ptr<IBundleLoader>& aBundleLoader) {
    aErrno = LoadErrno::Ok;
    aBundleLoader.reset();
    std::string path = mBundleShippedPath + aBundleName;
    if (!FileUtils::IsFileExist(path, false)) return false;
    aBundleLoader = BundleLoaderWithEncrypt::CreateSyncLoader(path, aPriority, mEncrypt, false, false);
    // The file is there but did not open: the error is final, and no later provider is tried for
    // its own copy.
    if (!aBundleLoader) aErrno = LoadErrno::CreateBundleLoaderFailed;
    return true;
}

}  // namespace Quorvalin::AssetManager::ResourceProvider
