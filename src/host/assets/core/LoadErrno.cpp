#include "host/assets/core/LoadErrno.h"

namespace Quorvalin::AssetManager {

std::string LoadErrnoName(LoadErrno aErrno) {
    static const char* const names[] = {"Ok",
                                        "Unknown",
                                        "AssetNotFound",
                                        "BundleNotFound",
                                        "BundleNotDownloaded",
                                        "BundleNoProvider",
                                        "AssetMgrResetting",
                                        "RuntimeBundleNotFound",
                                        "SubAssetNotLoaded",
                                        "SubAssetNotFound",
                                        "AddAssetRefFailed",
                                        "CreateBundleLoaderFailed"};
    auto value = static_cast<int32_t>(aErrno);
    if (value >= 0 && value < static_cast<int32_t>(std::size(names))) return names[value];
    return std::to_string(value);
}

}  // namespace Quorvalin::AssetManager
