#pragma once

#include <cstdint>
#include <vector>

#include "base/Object.h"

namespace Quorvalin::Framework {

/// A 64-bit linear congruential generator whose sequence the client and the game server compute
/// alike: state = state × multiplier + increment, modulo 2^64.
///
/// Not synchronised: each generator belongs to one thread at a time.
class LcgRandom : public Engine::Object {
public:
    /// The defaults, from the build settings; the game server uses the same three.
    static const uint64_t DefaultMultiplier;
    static const uint64_t DefaultIncrement;
    static const uint64_t DefaultSeed;

    /// The default multiplier and increment; the state starts at the default seed.
    LcgRandom();
    LcgRandom(uint64_t aMultiplier, uint64_t aIncrement);

    void SetSeed(uint64_t aseed);
    /// Advances the state and returns it.
    uint64_t Next();
    /// Advances as Next does and returns the new state as 8 bytes, most significant first. The
    /// bytes live in the generator and the next call overwrites them: keep a copy.
    const std::vector<uint8_t>& NextKey();

private:
    uint64_t multiplier;
    uint64_t increment;
    uint64_t seed;
    std::vector<uint8_t> buffer;
};

}  // namespace Quorvalin::Framework
