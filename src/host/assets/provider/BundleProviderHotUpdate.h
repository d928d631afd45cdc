#pragma once

#include "host/assets/provider/BundleProviderBasic.h"

namespace Quorvalin::AssetManager::ResourceProvider {

/// Bundle files in the hot-fix folder on disk. A bundle that is not there is left to the next
/// provider; this costs one file test per bundle load. Main thread.
class QV_NO_SCRIPT BundleProviderHotUpdate : public BundleProviderBasic {
public:
    BundleProviderHotUpdate(std::string aBundleShippedPath, bool aEncrypt);

    bool CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                 std::shared_ptr<IBundleLoader>& aBundleLoader) override;
    bool CreateBundleSyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                std::shared_ptr<IBundleLoader>& aBundleLoader) override;
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
