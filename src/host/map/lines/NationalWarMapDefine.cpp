/*
 * Holds the corner, index and uv tables from which the tile and march-line meshes are built.
 */
#include "host/map/lines/NationalWarMapDefine.h"

namespace Quorvalin::Game::NationalWar {

std::vector<Engine::Vector3> NationalWarMapDefine::GRID_VERTICES() {
    return {{0, 0.75f, 0}, {1.5f, 0, 0}, {0, -0.75f, 0}, {-1.5f, 0, 0}};
}
// Bottom-left-right, then right-left-top: the two halves meet on the 1-3 diagonal.
std::vector<int> NationalWarMapDefine::GRID_TRIANGLES() { return {2, 3, 1, 1, 3, 0}; }
std::vector<Engine::Vector3> NationalWarMapDefine::MARCHLINE_VERTICES() {
    return {{0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
}
const std::vector<Engine::Vector2> NationalWarMapDefine::WaterGridUVs = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

}  // namespace Quorvalin::Game::NationalWar
