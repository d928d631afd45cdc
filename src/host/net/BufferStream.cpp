/*
 * Keeps one moving offset into a byte array for two modes: while writing, the written bytes end at
 * it, and in a view the unread bytes start at it. Write swaps in a larger shared array when room
 * runs out, and Clear rewinds the offset so that the array serves again. Flush, Seek and SetLength
 * throw.
 */
#include "host/net/BufferStream.h"

#include <cstring>
#include <string>

#include "base/Error.h"

namespace Quorvalin::Framework::Net {

namespace {
constexpr int64_t kFirstCapacity = 4096;
}

void BufferStream::Flush() { throw Engine::Error("BufferStream.Flush is not implemented"); }

int64_t BufferStream::Seek(int64_t, int) { throw Engine::Error("BufferStream.Seek is not implemented"); }

void BufferStream::SetLength(int64_t) { throw Engine::Error("BufferStream.SetLength is not implemented"); }

void BufferStream::SetBuffer(std::shared_ptr<std::vector<uint8_t>> buffer, int offset, int length) {
    const size_t size = buffer ? buffer->size() : 0;
    // Both values are known to be non-negative before the casts, and the sum is taken as size_t,
    // so two large ones cannot overflow int and pass the check.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > size)
        throw Engine::Error("BufferStream.SetBuffer: range " + std::to_string(offset) + "+" + std::to_string(length) +
                            " outside " + std::to_string(size) + " bytes");
    _buffer = std::move(buffer);
    mView = _buffer ? _buffer->data() : nullptr;
    _offset = offset;
    _length = length;
    _writable = false;
}

void BufferStream::SetBuffer(std::shared_ptr<std::vector<uint8_t>> buffer) {
    // Taken before the move, which leaves the pointer empty.
    const int length = buffer ? static_cast<int>(buffer->size()) : 0;
    SetBuffer(std::move(buffer), 0, length);
}

void BufferStream::SetView(const uint8_t* aBytes, int aLength) {
    _buffer.reset();
    mView = aBytes;
    _offset = 0;
    _length = aBytes ? aLength : 0;
    _writable = false;
}

int BufferStream::Read(uint8_t* buffer, int offset, int count) {
    if (_writable) throw Engine::Error("BufferStream.Read on a writable stream");
    // With 10 bytes left, a count of 16 gives 10 and the next read gives 0, which marks the end. A
    // negative count also gives 0.
    const int n = std::max(0, std::min(count, _length));
    if (n) std::memcpy(buffer + offset, mView + _offset, static_cast<size_t>(n));
    _offset += n;
    _length -= n;
    return n;
}

void BufferStream::Write(const uint8_t* buffer, int offset, int count) {
    if (!_writable) throw Engine::Error("BufferStream.Write on a read-only view");
    if (count <= 0) return;
    const int64_t capacity = Capacity();
    if (capacity - _offset < count) {
        // Doubles until the write fits: 5000 bytes into an empty stream turn 4096 into 8192. Only
        // the bytes before _offset are carried over, and a pointer copied earlier from GetBuffer
        // keeps the old array.
        int64_t grown = capacity ? capacity : kFirstCapacity;
        while (grown - _offset < count) grown *= 2;
        auto next = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(grown));
        if (_offset) std::memcpy(next->data(), _buffer->data(), static_cast<size_t>(_offset));
        _buffer = std::move(next);
    }
    std::memcpy(_buffer->data() + _offset, buffer + offset, static_cast<size_t>(count));
    _offset += count;
}

void BufferStream::Clear() {
    if (!_writable) throw Engine::Error("BufferStream.Clear on a read-only view");
    _offset = 0;
}

int64_t BufferStream::Free() const { return _buffer ? Capacity() - _offset : 0; }

int64_t BufferStream::Capacity() const { return _buffer ? static_cast<int64_t>(_buffer->size()) : 0; }

std::vector<uint8_t> BufferStream::ToArray() const {
    if (!_buffer || !_writable) return {};
    return {_buffer->begin(), _buffer->begin() + _offset};
}

}  // namespace Quorvalin::Framework::Net
