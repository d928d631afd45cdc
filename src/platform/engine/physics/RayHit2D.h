#pragma once

#include <memory>

#include "base/Vector2.h"
#include "platform/engine/physics/Collider2D.h"

namespace Engine {

/// What a 2D query met. Copied by value; every field is zero (and the collider null) when it met nothing.
struct RayHit2D {
    /// World x and y of the point met.
    Vector2 point{0, 0};
    /// Distance along the query's ray.
    float distance = 0;
    std::shared_ptr<Collider2D> collider;
};

}  // namespace Engine
