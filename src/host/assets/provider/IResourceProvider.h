#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/provider/EAssetSource.h"

namespace Quorvalin::AssetManager {

class IBundleLoader;

/// What the asset manager asks of the asset list and the file system. Main thread.
class QV_NO_SCRIPT IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    virtual bool GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) = 0;
    /// The bundle's dependencies in asset-list order; false when the list does not know the bundle.
    virtual bool GetDependentBundlesOfBundle(const std::string& aBundleName,
                                             std::vector<std::string>& aDepBundleArr) = 0;
    virtual std::string GetAssetNameInBundleByAssetKey(const std::string& aAssetKey) = 0;
    virtual EAssetSource GetAssetSource(const std::string& aAssetKey) = 0;
    virtual LoadErrno CreateBundleSyncLoader(const std::string& aBundleName, int aPriority,
                                             std::shared_ptr<IBundleLoader>& aBundleReq) = 0;
    virtual LoadErrno CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority,
                                              std::shared_ptr<IBundleLoader>& aBundleReq) = 0;
};

}  // namespace Quorvalin::AssetManager
