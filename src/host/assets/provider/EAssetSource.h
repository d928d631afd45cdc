#pragma once

#include <cstdint>

namespace Quorvalin::AssetManager {

/// Where the provider says an asset comes from.
enum class EAssetSource : int32_t { Bundle = 0, AssetDataBase = 1 };

}  // namespace Quorvalin::AssetManager
