#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// What the resource provider asks of an asset list.
class QV_NO_SCRIPT IAssetList {
public:
    virtual ~IAssetList() = default;
    virtual bool GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) = 0;
    virtual bool GetDependentBundlesOfBundle(const std::string& aBundleName,
                                             std::vector<std::string>& aDepBundleArr) = 0;
};

}  // namespace Quorvalin::AssetManager
