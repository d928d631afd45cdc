#pragma once

#include <vector>

#include "host/map/terrain/TerrainLayerInfo.h"

namespace Quorvalin::SlgTerrain {

/// The layers that a cell's control map of one mip level blends; the blend takes the first four.
struct MipLayerInfo {
    std::vector<TerrainLayerInfo> LayerArr;
};

}  // namespace Quorvalin::SlgTerrain
