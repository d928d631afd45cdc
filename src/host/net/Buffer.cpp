/*
 * Keeps bytes packed at the front of a fixed-length array, with Size as the write position. The
 * write methods all go through Append, which checks the room before it copies, so a failed write
 * changes nothing. The atomic state is separate from the contents: Recycle empties the buffer but
 * leaves the state alone.
 */
#include "host/net/Buffer.h"

#include <cstring>

#include "base/Error.h"

namespace Quorvalin::Framework::Net {

Buffer::Buffer() : Bytes(DefaultCapacity) {}

bool Buffer::Valid() const { return mState.load(std::memory_order_acquire) != static_cast<int>(State::Free); }

void Buffer::Valid(bool aValid) {
    if (aValid) {
        MarkQueued();
    } else {
        MarkFree();
    }
}

bool Buffer::Move(State aFrom, State aTo) {
    // One atomic compare and swap, so when Claim and Cancel race for a queued buffer only one gets
    // true.
    int expected = static_cast<int>(aFrom);
    return mState.compare_exchange_strong(expected, static_cast<int>(aTo), std::memory_order_acq_rel);
}

void Buffer::Consume(int length) {
    if (length < 0 || length > Size)
        throw Engine::Error("Buffer.Consume: " + std::to_string(length) + " bytes asked of " + std::to_string(Size));
    if (length == 0) return;
    // The ranges may overlap, hence memmove: with Size 10 and length 4, bytes 4 to 9 move to 0 to
    // 5 and Size becomes 6.
    std::memmove(Bytes.data(), Bytes.data() + length, static_cast<size_t>(Size - length));
    Size -= length;
}

void Buffer::ExpandTo(int aLength) {
    if (aLength > Capcity()) Bytes.resize(static_cast<size_t>(aLength), 0);
}

void Buffer::WriteByte(uint8_t b) { Append(&b, 1); }

void Buffer::WriteInt(int v) {
    // Unsigned, so negative values shift predictably; 258 is written as 0, 0, 1, 2.
    const auto u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
    Append(bytes, 4);
}

void Buffer::WriteBytes(const std::vector<uint8_t>& bs) { Append(bs.data(), bs.size()); }

void Buffer::Append(const uint8_t* aBytes, size_t aCount) {
    if (aCount > static_cast<size_t>(FreeSpace()))
        throw Engine::Error("Buffer: " + std::to_string(aCount) + " bytes do not fit in " +
                            std::to_string(FreeSpace()));
    // An empty vector may hand over a null pointer, which memcpy must not get.
    if (aCount) std::memcpy(Bytes.data() + Size, aBytes, aCount);
    Size += static_cast<int>(aCount);
}

void Buffer::Recycle() {
    Size = 0;
    // Swapping in a new vector frees the large array; a resize would keep its memory.
    if (Capcity() > DefaultCapacity) std::vector<uint8_t>(DefaultCapacity).swap(Bytes);
}

}  // namespace Quorvalin::Framework::Net
