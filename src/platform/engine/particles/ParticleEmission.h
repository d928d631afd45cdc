#pragma once

#include <vector>

#include "platform/engine/particles/ParticleBurst.h"

namespace Engine {

/// How many particles a ParticleSystem emits. Copied by value.
struct ParticleEmission {
    /// Default true; when false nothing is emitted but by ParticleSystem::Emit.
    bool Enabled = true;
    /// Particles per second. Default 10.
    float RateOverTime = 10;
    std::vector<ParticleBurst> Bursts;
};

}  // namespace Engine
