#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Vector3.h"

namespace Engine {

/// An axis-aligned box: a centre and half its size on each axis. Copied by value.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    static Bounds FromMinMax(const Vector3& aMin, const Vector3& aMax);

    QV_PROPERTY Vector3 size() const;
    QV_PROPERTY Vector3 min() const;
    QV_PROPERTY Vector3 max() const;

    /// Grows the box to hold `aPoint`.
    void Encapsulate(const Vector3& aPoint);
    bool Contains(const Vector3& aPoint) const;
    bool Intersects(const Bounds& aOther) const;

    std::string ToString() const;
};

}  // namespace Engine
