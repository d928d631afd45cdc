/*
 * Fills a pooled packet from a byte range, checked or raw, and clears its ping and pong marks for
 * reuse.
 */
#include "host/net/Packet.h"

#include <cstring>

#include "base/Error.h"

namespace Quorvalin::Framework::Net {

void Packet::Copy(const std::vector<uint8_t>& aBuffer, int aOffset, int aLength) {
    // Negatives are refused first, since the casts would turn them into huge values; adding as
    // size_t keeps two large ints from overflowing.
    if (aOffset < 0 || aLength < 0 || static_cast<size_t>(aOffset) + static_cast<size_t>(aLength) > aBuffer.size())
        throw Engine::Error("Packet.Copy: range " + std::to_string(aOffset) + "+" + std::to_string(aLength) +
                            " outside " + std::to_string(aBuffer.size()) + " bytes");
    CopyFrom(aBuffer.data() + aOffset, static_cast<size_t>(aLength));
}

void Packet::CopyFrom(const uint8_t* aBytes, size_t aLength) {
    if (Payload.size() < aLength) Payload.resize(aLength);
    Length = static_cast<int>(aLength);
    // An empty source may come with a null pointer, which memcpy must not get even for zero bytes.
    if (aLength) std::memcpy(Payload.data(), aBytes, aLength);
}

void Packet::Recycle() {
    IsPing = false;
    IsPong = false;
}

}  // namespace Quorvalin::Framework::Net
