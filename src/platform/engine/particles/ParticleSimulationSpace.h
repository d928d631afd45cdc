#pragma once

namespace Engine {

/// Where live particles are kept.
enum class ParticleSimulationSpace {
    Local,  ///< in the object's space: they move, turn and scale with it
    World,  ///< in world space once emitted: the object moving leaves them behind
};

}  // namespace Engine
