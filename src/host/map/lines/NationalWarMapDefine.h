#pragma once

#include <vector>

#include "base/Markers.h"
#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Quorvalin::Game::NationalWar {

/// The diamond tile of the national-war map, 3 wide and 1.5 high in the x/y plane, and the unit quad
/// of its march lines. Vertices run top, right, bottom, left.
class NationalWarMapDefine {
public:
    static constexpr float GRID_WIDTH = 3.0f;
    static constexpr float GRID_HALF_WIDTH = 1.5f;
    static constexpr float GRID_HEIGHT = 1.5f;
    static constexpr float GRID_HALF_HEIGHT = 0.75f;

    QV_PROPERTY static std::vector<Engine::Vector3> GRID_VERTICES();
    QV_PROPERTY static std::vector<int> GRID_TRIANGLES();
    QV_PROPERTY static std::vector<Engine::Vector3> MARCHLINE_VERTICES();
    static const std::vector<Engine::Vector2> WaterGridUVs;
};

}  // namespace Quorvalin::Game::NationalWar
