#pragma once

#include <cstdint>

namespace Quorvalin::SlgTerrain {

/// How the terrain drawers submit their quads.
enum class EDrawMethod : int32_t { Instance = 0, NoInstance = 1 };

}  // namespace Quorvalin::SlgTerrain
