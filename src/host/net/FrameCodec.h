#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Markers.h"

namespace Quorvalin::Framework {
class LcgRandom;
}

namespace Quorvalin::Framework::Net {

class BufferStream;

/// The game server's frame rules: a 5-byte header (payload length as a big-endian 32-bit integer,
/// then one flags byte), a 16-byte digest behind the header of the first data frame after each
/// connect, and the payload, scrambled by a key drawn from the seed in the flags' high nibble.
class QV_NO_SCRIPT FrameCodec {
public:
    static constexpr int HEAD_LEN = 5;
    static constexpr int HASH_LEN = 16;

    static constexpr uint8_t FlagDigest = 0x01;
    static constexpr uint8_t FlagPing = 0x02;
    static constexpr uint8_t FlagPong = 0x04;
    static constexpr uint8_t FlagCompressed = 0x08;

    /// The largest payload a received frame may carry or inflate to (a build setting).
    static const int32_t MaxFrameLength;
    /// The digest's salt: eight ASCII characters shared with the game server (a build setting).
    static const std::array<uint8_t, 8>& Salt();

    /// The key of `aSeed` (1 to 15): the generator's state set to the seed, advanced once, as eight
    /// bytes most significant first. Leaves the generator in that state.
    static std::array<uint8_t, 8> Key(LcgRandom& aRandom, int aSeed);
    /// XORs byte i with key byte i mod 8, in place. Scrambling and unscrambling are one operation.
    static void Scramble(uint8_t* aBytes, size_t aCount, const std::array<uint8_t, 8>& aKey);
    /// MD5 of `aSalt` and the transformed payload: byte i XOR byte i+1, the last XOR the length
    /// mod 256. `aCount` is at least 1.
    static std::array<uint8_t, 16> Digest(const std::array<uint8_t, 8>& aSalt, const uint8_t* aPayload, size_t aCount);
    /// The big-endian 32-bit integer at `aBytes`.
    static int32_t ReadLength(const uint8_t* aBytes);

    /// Inflates a zlib stream (its 2-byte header skipped unread, the checksum after the deflate
    /// data ignored) into `aOutput`, cleared first: `aInput` becomes the view over the deflate data.
    /// False, with the reason in `aError`, when the data is not deflate or would inflate past
    /// `aLimit` bytes; nothing beyond the limit is allocated.
    static bool Inflate(const uint8_t* aBytes, size_t aCount, BufferStream& aInput, BufferStream& aOutput,
                        size_t aLimit, std::string& aError);
};

}  // namespace Quorvalin::Framework::Net
