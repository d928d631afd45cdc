#pragma once

#include "base/Vector3.h"
#include "platform/engine/particles/ParticleShapeKind.h"

namespace Engine {

/// Where a ParticleSystem emits from, in its object's local space. Copied by value.
struct ParticleShape {
    /// Default true; when false every particle starts at the origin along +z.
    bool Enabled = true;
    ParticleShapeKind Kind = ParticleShapeKind::Cone;
    /// Default 1.
    float Radius = 1;
    /// Spread of a cone in degrees from +z, 0 to 90. Default 25.
    float Angle = 25;
    Vector3 BoxSize{1, 1, 1};
};

}  // namespace Engine
