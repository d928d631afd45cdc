/*
 * Projects grid cells onto the diamond layout; cell (2, 1) lands at (4.5, -0.9, 0).
 */
#include "host/map/lines/AdventureUtils.h"

namespace Quorvalin::Game::Adventure {

Engine::Vector3 AdventureUtils::GridToWorld(int aPosX, int aPosY) {
    return {1.5f * static_cast<float>(aPosX + aPosY), 0.75f * static_cast<float>(aPosY - aPosX) - 0.15f, 0};
}

}  // namespace Quorvalin::Game::Adventure
