#pragma once

namespace Engine {

/// How a RigidBody2D moves.
enum class BodyType2D {
    Dynamic,    ///< moved by the simulation: gravity, velocity and collisions
    Kinematic,  ///< moved by its transform only; pushes dynamic bodies, is never pushed
    Static,     ///< does not move in the simulation
};

}  // namespace Engine
