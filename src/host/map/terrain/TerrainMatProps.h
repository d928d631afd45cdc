#pragma once

#include <vector>

#include "host/map/terrain/MatProp.h"

namespace Quorvalin::SlgTerrain {

/// Extra material values of a cell. Every name must also be in the same list of the first cell,
/// which registers the names.
struct TerrainMatProps {
    std::vector<MatProp> FloatProps;
    std::vector<MatProp> ColorProps;
    std::vector<MatProp> VectorProps;
};

}  // namespace Quorvalin::SlgTerrain
