#pragma once

#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "base/Vector3.h"
#include "host/map/terrain/ControlMapInfo.h"
#include "host/map/terrain/TerrainCellInfo.h"
#include "host/map/terrain/TerrainCellMap.h"

namespace Quorvalin::SlgTerrain {

/// The whole terrain as its index file "index.json" describes it. Read once per initialisation.
class WholeTerrainInfo : public Engine::Object {
public:
    /// x and z: origin of cell and grid coordinates; y: height of the 2D scene objects.
    Engine::Vector3 BoundMin;
    Engine::Vector3 BoundMax;
    /// World edge of one cell.
    float TerrainCellSize = 0;
    /// Grids along each edge of a cell; at least 1.
    int TerrainGridNum = 1;
    ControlMapInfo CtrlMapInfo;
    std::vector<TerrainCellInfo> TerrainCellInfoArr;
    TerrainCellMap CellMap;

    /// World edge of one grid: TerrainCellSize / TerrainGridNum.
    QV_PROPERTY float GridSize() const { return TerrainCellSize / static_cast<float>(TerrainGridNum); }
};

}  // namespace Quorvalin::SlgTerrain
