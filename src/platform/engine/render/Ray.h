#pragma once

#include <string>

#include "base/Vector3.h"

namespace Engine {

/// A half line: an origin and a unit direction. Copied by value.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    /// The point `aDistance` along the ray.
    Vector3 GetPoint(float aDistance) const;
    std::string ToString() const;
};

}  // namespace Engine
