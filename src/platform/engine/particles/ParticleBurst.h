#pragma once

namespace Engine {

/// A number of particles emitted at once, at a time of each emission cycle. Copied by value.
struct ParticleBurst {
    /// Seconds from the start of the cycle.
    float Time = 0;
    int Count = 30;
};

}  // namespace Engine
