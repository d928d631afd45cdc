#pragma once

namespace Engine {

/// The volume new particles start in, in the object's local space; each flies out from its centre.
enum class ParticleShapeKind {
    Point,   ///< at the origin, along local +z
    Sphere,  ///< inside a ball of the radius, outward
    Cone,    ///< on a disc of the radius in the x-y plane, along +z spread by the angle
    Circle,  ///< on a disc of the radius in the x-y plane, outward in that plane
    Box,     ///< inside a box of the size, along +z
};

}  // namespace Engine
