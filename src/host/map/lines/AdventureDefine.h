#pragma once

#include <vector>

#include "base/Markers.h"
#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Quorvalin::Game::Adventure {

/// The adventure map's tile: a diamond 3 wide and 1.8 high whose side corners are cut to an edge of
/// 0.3, its visible thickness.
class AdventureDefine {
public:
    static constexpr float GRID_WIDTH = 3;
    static constexpr float GRID_WIDTH_HALF = 1.5f;
    static constexpr float GRID_HEIGHT = 1.8f;
    static constexpr float GRID_HEIGHT_HALF = 0.9f;
    static constexpr float GRID_THICKNESS = 0.3f;
    static constexpr float GRID_HEIGHT_WITHTHICK_HALF = 0.15f;
    static constexpr float GRID_SURFACE_WIDTH = 3;
    static constexpr float GRID_SURFACE_WIDTH_HALF = 1.5f;
    static constexpr float GRID_SURFACE_HEIGHT = 1.5f;
    static constexpr float GRID_SURFACE_HEIGHT_HALF = 0.75f;
    static constexpr float GRID_UV_THICKNESS_HALF = GRID_HEIGHT_WITHTHICK_HALF / GRID_HEIGHT;

    QV_PROPERTY static std::vector<Engine::Vector3> GRID_VERTICES();
    QV_PROPERTY static std::vector<int> GRID_TRIANGLES();
    QV_PROPERTY static std::vector<Engine::Vector2> GRID_UVs();
};

}  // namespace Quorvalin::Game::Adventure
