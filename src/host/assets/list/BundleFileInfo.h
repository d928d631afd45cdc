#pragma once

#include <string>
#include <vector>

#include "host/assets/list/ResFileInfo.h"

namespace Quorvalin::AssetManager::ResourceProvider {

/// One bundle file of an asset list.
struct BundleFileInfo : ResFileInfo {
    /// Common folder of the bundle's asset paths; empty when none.
    std::string AssetPathRoot;
    /// Asset paths, relative to AssetPathRoot when that is not empty.
    std::vector<std::string> AssetSubPathArr;
    /// File names of the bundles this one depends on, in listed order.
    std::vector<std::string> DepBundles;
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
