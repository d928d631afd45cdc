/*
 * Supplies the tile's corners clockwise from the top, with texture coordinates in the same order
 * and a four-triangle fan around corner 0 that indexes both lists.
 */
#include "host/map/lines/AdventureDefine.h"

namespace Quorvalin::Game::Adventure {

std::vector<Engine::Vector3> AdventureDefine::GRID_VERTICES() {
    return {{0, 0.9f, 0}, {1.5f, 0.15f, 0}, {1.5f, -0.15f, 0}, {0, -0.9f, 0}, {-1.5f, -0.15f, 0}, {-1.5f, 0.15f, 0}};
}

std::vector<int> AdventureDefine::GRID_TRIANGLES() { return {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}; }

std::vector<Engine::Vector2> AdventureDefine::GRID_UVs() {
    // 0.15 / 1.8 is about 0.083.
    const float t = GRID_UV_THICKNESS_HALF;
    return {{0.5f, 1}, {1, 0.5f + t}, {1, 0.5f - t}, {0.5f, 0}, {0, 0.5f - t}, {0, 0.5f + t}};
}

}  // namespace Quorvalin::Game::Adventure
