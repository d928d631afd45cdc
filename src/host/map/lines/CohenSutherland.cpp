#include "host/map/lines/CohenSutherland.h"

#include <cmath>

namespace Quorvalin::SlgTerrain::CollisionDetection {

int CohenSutherland::ComputeOutCode(const Engine::Vector2& aP, const AABB2& aAABB) {
    int code = 0;
    if (aP.x < aAABB.Min.x) {
        code = 1;
    } else if (aP.x > aAABB.Max.x) {
        code = 2;
    }
    if (aP.y < aAABB.Min.y) {
        code |= 4;
    } else if (aP.y > aAABB.Max.y) {
        code |= 8;
    }
    return code;
}

bool CohenSutherland::SegmentWithAABB2(Engine::Vector2 aP0, Engine::Vector2 aP1, const AABB2& aAABB) {
    // NaN compares false with everything, so its out code could read as "inside" and the clip would
    // chase it forever; infinities turn the slopes into NaN the same way.
    if (!std::isfinite(aP0.x) || !std::isfinite(aP0.y) || !std::isfinite(aP1.x) || !std::isfinite(aP1.y)) {
        return false;
    }
    int c0 = ComputeOutCode(aP0, aAABB);
    int c1 = ComputeOutCode(aP1, aAABB);
    // Each step moves one end onto a box edge and clears at least one of its bits; four bits in two
    // ends need at most four steps, the rest is a guard against rounding.
    for (int step = 0; (c0 | c1) != 0; ++step) {
        if ((c0 & c1) != 0 || step >= 8) return false;
        const bool moveFirst = !(c0 < c1);
        const int code = moveFirst ? c0 : c1;
        const Engine::Vector2 d(aP1.x - aP0.x, aP1.y - aP0.y);
        Engine::Vector2 p;
        if (code & 8) {
            p = Engine::Vector2(aP0.x + d.x * (aAABB.Max.y - aP0.y) / d.y, aAABB.Max.y);
        } else if (code & 4) {
            p = Engine::Vector2(aP0.x + d.x * (aAABB.Min.y - aP0.y) / d.y, aAABB.Min.y);
        } else if (code & 2) {
            p = Engine::Vector2(aAABB.Max.x, aP0.y + (aAABB.Max.x - aP0.x) * d.y / d.x);
        } else {
            p = Engine::Vector2(aAABB.Min.x, aP0.y + (aAABB.Min.x - aP0.x) * d.y / d.x);
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (moveFirst) {
            aP0 = p;
            c0 = ComputeOutCode(aP0, aAABB);
        } else {
            aP1 = p;
            c1 = ComputeOutCode(aP1, aAABB);
        }
    }
    return true;
}

}  // namespace Quorvalin::SlgTerrain::CollisionDetection
