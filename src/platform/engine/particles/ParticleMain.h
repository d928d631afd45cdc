#pragma once

#include "base/Color.h"
#include "platform/engine/particles/ParticleSimulationSpace.h"

namespace Engine {

/// The main settings of a ParticleSystem. Copied by value: change a copy and set it back.
struct ParticleMain {
    /// Seconds of one emission cycle. Default 5.
    float Duration = 5;
    /// The cycle starts over when it ends; otherwise emission stops. Default true.
    bool Loop = true;
    /// Seconds each particle lives. Default 5.
    float StartLifetime = 5;
    /// Units per second along the shape's direction. Default 5.
    float StartSpeed = 5;
    /// Edge of a billboard, or scale of a particle mesh, in world units. Default 1.
    float StartSize = 1;
    /// Turn about the facing axis, in degrees. Default 0.
    float StartRotation = 0;
    Color StartColor{1, 1, 1, 1};
    /// Multiplies world gravity (0, -9.81, 0). Default 0.
    float GravityModifier = 0;
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
    /// Multiplies the game time the system runs on; one frame runs at most a second. Default 1.
    float SimulationSpeed = 1;
    /// Particles beyond this many are not emitted; at most ParticleSystem::kParticleLimit. Default 1000.
    int MaxParticles = 1000;
    /// Starts playing in the system's first frame and whenever it becomes live again; a system
    /// that stops being live loses its particles. Default true.
    bool PlayOnAwake = true;
};

}  // namespace Engine
