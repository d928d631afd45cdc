/*
 * Finds where a local ray meets the ball by solving a*t*t + 2*b*t + c = 0 for the ray parameter t.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <cmath>

namespace Engine {

bool SphereCollider::IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT,
                                    Vector3& aNormal) const {
    const Vector3 m = aOrigin - mCenter;
    const float a = Vector3::Dot(aDirection, aDirection);
    const float b = Vector3::Dot(m, aDirection);
    const float c = Vector3::Dot(m, m) - mRadius * mRadius;
    if (a == 0) return false;
    const float discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    const float root = std::sqrt(discriminant);
    // From (0,0,-2) along +z at the default ball: a = 1, b = -2, c = 3.75, root = 0.5, so t = 1.5.
    float t = (-b - root) / a;
    if (t < 0) t = (-b + root) / a;  // the origin is inside: the far side
    if (t < 0) return false;
    aT = t;
    aNormal = Vector3::Normalize(m + aDirection * t);
    return true;
}

}  // namespace Engine
