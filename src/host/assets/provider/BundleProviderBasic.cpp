/*
 * Builds loaders for bundles under one folder of the installed package by joining folder and
 * bundle name. It answers true even when the file does not open, so the search through the
 * providers ends here and the error code carries the failure.
 */
#include "host/assets/provider/BundleProviderBasic.h"

#include "host/assets/provider/BundleLoaderWithEncrypt.h"

namespace Quorvalin::AssetManager::ResourceProvider {

BundleProviderBasic::BundleProviderBasic(std::string aBundleShippedPath, bool aEncrypt, bool aInAAB)
    : mBundleShippedPath(std::move(aBundleShippedPath)), mEncrypt(aEncrypt), mIsAAB(aInAAB) {
    // The emptiness test must come first, since back() on an empty string is undefined. "bundles"
    // becomes "bundles/", so adding "main.ab" gives "bundles/main.ab".
    if (mBundleShippedPath.empty() || mBundleShippedPath.back() != '/') mBundleShippedPath += '/';
}

bool BundleProviderBasic::CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                                  std::shared_ptr<IBundleLoader>& aBundleLoader) {
    aBundleLoader = BundleLoaderWithEncrypt::CreateAsyncLoader(mBundleShippedPath + aBundleName, aPriority, mEncrypt,
                                                               mIsApk, mIsAAB);
    // A null loader is the sole sign of failure that the factory gives; it becomes an error code
    // here.
    aErrno = aBundleLoader ? LoadErrno::Ok : LoadErrno::CreateBundleLoaderFailed;
    return true;
}

bool BundleProviderBasic::CreateBundleSyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                                 std::shared_ptr<IBundleLoader>& aBundleLoader) {
    aBundleLoader = BundleLoaderWithEncrypt::CreateSyncLoader(mBundleShippedPath + aBundleName, aPriority, mEncrypt,
                                                              mIsApk, mIsAAB);
    aErrno = aBundleLoader ? LoadErrno::Ok : LoadErrno::CreateBundleLoaderFailed;
    return true;
}

}  // namespace Quorvalin::AssetManager::ResourceProvider
