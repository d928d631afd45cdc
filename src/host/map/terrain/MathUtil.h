#pragma once

#include "base/Vector3.h"

namespace Quorvalin::SlgTerrain {

/// The terrain's small math functions.
class MathUtil {
public:
    /// start + direction x ((planeY - start.y) / direction.y), with y exactly planeY.
    static Engine::Vector3 IntersectRayWithXZPlane(const Engine::Vector3& start, const Engine::Vector3& direction,
                                                   float planeY);
    /// The smallest power of two not below x (1 for x <= 1); x up to 1073741824.
    static int NextPOT(int x);
};

}  // namespace Quorvalin::SlgTerrain
