#pragma once

#include <string>

#include "base/Color.h"
#include "base/Vector2.h"

namespace Quorvalin::SlgTerrain {

/// One splat layer of a terrain cell.
struct TerrainLayerInfo {
    /// Asset key of the albedo texture.
    std::string DiffuseTexPath;
    Engine::Color DiffuseColor{1, 1, 1, 1};
    /// Asset key of the normal texture; empty for none.
    std::string NormalTexPath;
    Engine::Vector2 Tilling{1, 1};
    Engine::Vector2 Offset;
    float Smooth = 0;
};

}  // namespace Quorvalin::SlgTerrain
