#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Framework::Net {

/// A growable byte buffer: an outgoing frame on its way to the send task, or the bytes a read
/// thread holds and has not yet cut into frames.
///
/// A buffer belongs to one thread at a time: to the thread that writes a frame into it, to the send
/// task once it is queued, to the pool once it is back. Writes never grow it: callers grow it first.
class Buffer : public Engine::Object {
public:
    /// Capacity of a new buffer, and of a buffer back from the pool.
    static constexpr int DefaultCapacity = 1600;

    Buffer();

    /// Storage; the bytes in use run from index 0 to Size.
    std::vector<uint8_t> Bytes;
    /// Bytes in use.
    int Size = 0;

    /// Whether the buffer holds a queued frame; false once it is back in the pool.
    QV_PROPERTY bool Valid() const;
    QV_PROPERTY void Valid(bool aValid);
    /// Capacity minus Size.
    QV_PROPERTY int FreeSpace() const { return Capcity() - Size; }
    /// Capacity: the length of Bytes.
    QV_PROPERTY int Capcity() const { return static_cast<int>(Bytes.size()); }

    /// Drops the first `length` bytes: the rest moves to the front. Throws when `length` is
    /// negative or above Size.
    void Consume(int length);
    /// Grows the capacity to exactly `aLength` when it is below; the contents stay at the front and
    /// the new bytes are zero. Otherwise nothing.
    void ExpandTo(int aLength);
    /// Appends one byte. Throws when the buffer is full.
    void WriteByte(uint8_t b);
    /// Appends `v` as four bytes, most significant first. Throws when fewer than four are free.
    void WriteInt(int v);
    /// Appends every byte of `bs`. Throws when they do not fit.
    void WriteBytes(const std::vector<uint8_t>& bs);
    /// Back to empty; a buffer grown past DefaultCapacity gets a fresh array of that size.
    void Recycle();

    /// Appends `aCount` bytes from `aBytes`. Throws when they do not fit.
    QV_NO_SCRIPT void Append(const uint8_t* aBytes, size_t aCount);

    /// Where a buffer stands on its way to the wire. Only the thread that wins a change acts on
    /// the buffer, so a frame is written at most once and a cancelled one never.
    enum class QV_NO_SCRIPT State : int { Free = 0, Queued = 1, Taken = 2 };
    /// Queued to Taken (the send task's claim) or Queued to Free (a cancel); false when the buffer
    /// was not queued.
    QV_NO_SCRIPT bool Claim() { return Move(State::Queued, State::Taken); }
    QV_NO_SCRIPT bool Cancel() { return Move(State::Queued, State::Free); }
    QV_NO_SCRIPT void MarkQueued() { mState.store(static_cast<int>(State::Queued), std::memory_order_release); }
    QV_NO_SCRIPT void MarkFree() { mState.store(static_cast<int>(State::Free), std::memory_order_release); }

private:
    bool Move(State aFrom, State aTo);

    std::atomic<int> mState{0};
};

}  // namespace Quorvalin::Framework::Net
