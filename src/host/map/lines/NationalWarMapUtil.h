#pragma once

#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Quorvalin::Game::NationalWar {

/// Grid and world coordinates of the national-war map, and ornament instance ids.
class NationalWarMapUtil {
public:
    /// ((x + y) * 1.5, (y - x) * 0.75, 0).
    static Engine::Vector3 GridToWorld(int aPosX, int aPosY);
    /// The same, the components cut toward zero.
    static Engine::Vector3 GridToWorld(const Engine::Vector2& aPos);
    /// The tile whose diamond holds the point; a point on a shared edge goes to the larger coordinate.
    static Engine::Vector2 WorldToGrid(float aX, float aY);
    static Engine::Vector2 WorldToGrid(const Engine::Vector3& aPos);
    /// aGridIdx + (aOrnamentId << 16); grid indices above 65535 do not fit.
    static int GetOrnamentInstanceId(int aOrnamentId, int aGridIdx);
    static int GetOrnamentGridIdx(int aInstanceId);
    static int GetOrnamentIdByInstanceId(int aInstanceId);
};

}  // namespace Quorvalin::Game::NationalWar
