#include "host/core/util/LcgRandom.h"

namespace Quorvalin::Framework {

const uint64_t LcgRandom::DefaultMultiplier = QV_SCRAMBLE_MULTIPLIER;
const uint64_t LcgRandom::DefaultIncrement = QV_SCRAMBLE_INCREMENT;
const uint64_t LcgRandom::DefaultSeed = QV_SCRAMBLE_SEED;

LcgRandom::LcgRandom() : LcgRandom(DefaultMultiplier, DefaultIncrement) {}

LcgRandom::LcgRandom(uint64_t aMultiplier, uint64_t aIncrement)
    : multiplier(aMultiplier), increment(aIncrement), seed(DefaultSeed), buffer(8) {}

void LcgRandom::SetSeed(uint64_t aseed) { seed = aseed; }

uint64_t LcgRandom::Next() {
    seed = seed * multiplier + increment;
    return seed;
}

const std::vector<uint8_t>& LcgRandom::NextKey() {
    uint64_t state = Next();
    for (int i = 7; i >= 0; --i) {
        buffer[static_cast<size_t>(i)] = static_cast<uint8_t>(state);
        state >>= 8;
    }
    return buffer;
}

}  // namespace Quorvalin::Framework
