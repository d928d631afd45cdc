/*
 * Implements an axis-aligned box stored as centre and half size. The corners are worked out on
 * demand, and the tests and Encapsulate go through them.
 */
#include "platform/engine/render/Bounds.h"

#include <algorithm>

namespace Engine {

// Corners (0,0,0) and (4,2,2) give centre (2,1,1) and extents (2,1,1). Swapped corners are not
// sorted and give negative extents.
Bounds Bounds::FromMinMax(const Vector3& aMin, const Vector3& aMax) {
    Bounds b;
    b.center = Vector3((aMin.x + aMax.x) * 0.5f, (aMin.y + aMax.y) * 0.5f, (aMin.z + aMax.z) * 0.5f);
    b.extents = Vector3((aMax.x - aMin.x) * 0.5f, (aMax.y - aMin.y) * 0.5f, (aMax.z - aMin.z) * 0.5f);
    return b;
}

Vector3 Bounds::size() const { return Vector3(extents.x * 2, extents.y * 2, extents.z * 2); }
Vector3 Bounds::min() const { return Vector3(center.x - extents.x, center.y - extents.y, center.z - extents.z); }
Vector3 Bounds::max() const { return Vector3(center.x + extents.x, center.y + extents.y, center.z + extents.z); }

// A default box is the single point at the origin, so growing it keeps the origin inside.
void Bounds::Encapsulate(const Vector3& aPoint) {
    const Vector3 lo = min(), hi = max();
    *this = FromMinMax(Vector3(std::min(lo.x, aPoint.x), std::min(lo.y, aPoint.y), std::min(lo.z, aPoint.z)),
                       Vector3(std::max(hi.x, aPoint.x), std::max(hi.y, aPoint.y), std::max(hi.z, aPoint.z)));
}

// Points on a face count as inside.
bool Bounds::Contains(const Vector3& aPoint) const {
    const Vector3 lo = min(), hi = max();
    return aPoint.x >= lo.x && aPoint.x <= hi.x && aPoint.y >= lo.y && aPoint.y <= hi.y && aPoint.z >= lo.z &&
           aPoint.z <= hi.z;
}

// Boxes overlap unless a gap parts them on some axis; touching faces count as overlap.
bool Bounds::Intersects(const Bounds& aOther) const {
    const Vector3 a0 = min(), a1 = max(), b0 = aOther.min(), b1 = aOther.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

}  // namespace Engine
