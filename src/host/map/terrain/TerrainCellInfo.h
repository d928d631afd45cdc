#pragma once

#include <string>
#include <vector>

#include "host/map/terrain/MipLayerInfo.h"
#include "host/map/terrain/TerrainLayerInfo.h"
#include "host/map/terrain/TerrainMatProps.h"

namespace Quorvalin::SlgTerrain {

/// One distinct terrain cell: its layers per control-map mip level and its extra material values.
struct TerrainCellInfo {
    /// The key of the cell map, of the control-map files and of the cell templates.
    std::string Name;
    /// Every splat layer of the cell; drawing uses MipLayerArr.
    std::vector<TerrainLayerInfo> LayerArr;
    /// Indexed by control-map mip level.
    std::vector<MipLayerInfo> MipLayerArr;
    TerrainMatProps MatProps;
};

}  // namespace Quorvalin::SlgTerrain
