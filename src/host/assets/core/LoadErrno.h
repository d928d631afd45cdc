#pragma once

#include <cstdint>
#include <string>

namespace Quorvalin::AssetManager {

/// Why a load or a reference has no object.
enum class LoadErrno : int32_t {
    Ok = 0,
    Unknown = 1,
    AssetNotFound = 2,
    BundleNotFound = 3,
    /// Defined for callers; nothing in the asset manager produces it.
    BundleNotDownloaded = 4,
    BundleNoProvider = 5,
    AssetMgrResetting = 6,
    RuntimeBundleNotFound = 7,
    SubAssetNotLoaded = 8,
    SubAssetNotFound = 9,
    AddAssetRefFailed = 10,
    CreateBundleLoaderFailed = 11,
};

/// The value's name ("BundleNoProvider"), or its number when it has none.
std::string LoadErrnoName(LoadErrno aErrno);

}  // namespace Quorvalin::AssetManager
