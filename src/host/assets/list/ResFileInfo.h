#pragma once

#include <cstdint>
#include <string>

namespace Quorvalin::AssetManager::ResourceProvider {

/// One file of an asset list.
struct ResFileInfo {
    /// Size in bytes.
    int64_t size = 0;
    /// The hash part of the file name; empty when the name has fewer than two dots.
    std::string hash;
    /// Compressed size in bytes; 0 when the file has none.
    int64_t csize = 0;
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
