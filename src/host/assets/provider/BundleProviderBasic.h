#pragma once

#include <string>

#include "base/Markers.h"
#include "host/assets/provider/IBundleProvider.h"

namespace Quorvalin::AssetManager::ResourceProvider {

/// Bundle files inside the installed package (or its asset pack). It takes every bundle, so it is
/// the last provider that can be reached. Main thread.
class QV_NO_SCRIPT BundleProviderBasic : public IBundleProvider {
public:
    /// `aBundleShippedPath` gets a "/" when it does not end with one.
    BundleProviderBasic(std::string aBundleShippedPath, bool aEncrypt, bool aInAAB);

    bool CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                 std::shared_ptr<IBundleLoader>& aBundleLoader) override;
    bool CreateBundleSyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                std::shared_ptr<IBundleLoader>& aBundleLoader) override;

    const std::string& BundleShippedPath() const { return mBundleShippedPath; }
    bool IsApk() const { return mIsApk; }
    bool IsAAB() const { return mIsAAB; }
    bool Encrypt() const { return mEncrypt; }

protected:
    std::string mBundleShippedPath;
    bool mEncrypt;
    bool mIsApk = true;
    bool mIsAAB;
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
