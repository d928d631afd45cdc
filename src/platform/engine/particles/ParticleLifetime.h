#pragma once

#include "base/Color.h"
#include "base/Vector3.h"

namespace Engine {

/// How particles change over their lifetime; each change goes linearly from birth to death.
/// Copied by value.
struct ParticleLifetime {
    /// Multiplies the start colour, from ColorFrom at birth to ColorTo at death. Default off.
    bool ColorEnabled = false;
    Color ColorFrom{1, 1, 1, 1};
    Color ColorTo{1, 1, 1, 1};
    /// Multiplies the start size, from SizeFrom to SizeTo. Default off.
    bool SizeEnabled = false;
    float SizeFrom = 1;
    float SizeTo = 1;
    /// Added to the velocity, in the simulation space, units per second. Default (0, 0, 0).
    Vector3 Velocity{0, 0, 0};
};

}  // namespace Engine
