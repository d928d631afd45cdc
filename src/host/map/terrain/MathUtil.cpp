/*
 * Plain arithmetic: where a line meets a horizontal plane, and rounding up to a power of two.
 */
#include "host/map/terrain/MathUtil.h"

namespace Quorvalin::SlgTerrain {

Engine::Vector3 MathUtil::IntersectRayWithXZPlane(const Engine::Vector3& start, const Engine::Vector3& direction,
                                                  float planeY) {
    float t = (planeY - start.y) / direction.y;
    return {start.x + direction.x * t, planeY, start.z + direction.z * t};
}

int MathUtil::NextPOT(int x) {
    // For x = 5 it goes 1, 2, 4, 8.
    int pot = 1;
    while (pot < x && pot < 1073741824) pot <<= 1;
    return pot;
}

}  // namespace Quorvalin::SlgTerrain
