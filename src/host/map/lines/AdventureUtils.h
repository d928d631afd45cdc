#pragma once

#include "base/Vector3.h"

namespace Quorvalin::Game::Adventure {

/// Grid to world coordinates of the adventure map.
class AdventureUtils {
public:
    /// (1.5 * (x + y), 0.75 * (y - x) - 0.15, 0).
    static Engine::Vector3 GridToWorld(int aPosX, int aPosY);
};

}  // namespace Quorvalin::Game::Adventure
