/*
 * Computes points along a ray and formats it as text; from origin (1, 2, 3) with direction (0, 0,
 * 1), distance 5 gives (1, 2, 8).
 */
#include "platform/engine/render/Ray.h"

namespace Engine {

Vector3 Ray::GetPoint(float aDistance) const {
    return Vector3(origin.x + direction.x * aDistance, origin.y + direction.y * aDistance,
                   origin.z + direction.z * aDistance);
}

std::string Ray::ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }

}  // namespace Engine
