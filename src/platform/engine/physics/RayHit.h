#pragma once

#include <memory>

#include "base/Vector3.h"
#include "platform/engine/physics/Collider.h"

namespace Engine {

/// What a ray cast met. Copied by value; every field is zero (and the collider null) when it met nothing.
struct RayHit {
    /// World point where the ray met the collider.
    Vector3 point{0, 0, 0};
    /// Outward unit normal of the surface there, in world space.
    Vector3 normal{0, 0, 0};
    /// World distance from the ray's origin.
    float distance = 0;
    std::shared_ptr<Collider> collider;
};

}  // namespace Engine
