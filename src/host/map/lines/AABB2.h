#pragma once

#include "base/Vector2.h"

namespace Quorvalin::SlgTerrain::CollisionDetection {

/// An axis-aligned box on the ground plane: x is world x, y is world z.
struct AABB2 {
    Engine::Vector2 Min;
    Engine::Vector2 Max;

    /// True when `aInner` lies wholly inside this box (edges included).
    bool IsInner(const AABB2& aInner) const {
        return aInner.Min.x >= Min.x && aInner.Min.y >= Min.y && aInner.Max.x <= Max.x && aInner.Max.y <= Max.y;
    }
};

}  // namespace Quorvalin::SlgTerrain::CollisionDetection
