#pragma once

#include "base/Vector2.h"
#include "host/map/lines/AABB2.h"

namespace Quorvalin::SlgTerrain::CollisionDetection {

/// Segment against box by out codes: bit 1 left of Min.x, 2 right of Max.x, 4 below Min.y, 8 above Max.y.
class CohenSutherland {
public:
    static int ComputeOutCode(const Engine::Vector2& aP, const AABB2& aAABB);
    /// True when the segment from aP0 to aP1 touches the box. Ends for any input: a segment with a
    /// NaN or infinite coordinate, or one the clipping cannot bring inside, counts as outside.
    static bool SegmentWithAABB2(Engine::Vector2 aP0, Engine::Vector2 aP1, const AABB2& aAABB);
};

}  // namespace Quorvalin::SlgTerrain::CollisionDetection
