#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Markers.h"
#include "platform/engine/core/Stream.h"

namespace Quorvalin::Framework::Net {

/// A byte stream over one array: the input and the output of payload inflation.
///
/// Writable as made and after Clear: writes append, the array doubling from 4096 bytes as needed
/// and staying for reuse. A read-only view after SetBuffer: reads take bytes from the view's front.
/// It cannot seek. Belongs to one read thread.
class QV_NO_SCRIPT BufferStream : public Engine::Stream {
public:
    bool CanRead() const override { return !_writable; }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return _writable; }
    /// Bytes written (writable), or bytes left to read (a view).
    int64_t Length() const override { return _writable ? _offset : _length; }
    /// Kept, and used by neither reading nor writing.
    int64_t Position() const override { return mPosition; }
    void Position(int64_t aPosition) override { mPosition = aPosition; }
    void Flush() override;
    int64_t Seek(int64_t aOffset, int aOrigin) override;
    void SetLength(int64_t aLength) override;
    int Read(uint8_t* buffer, int offset, int count) override;
    void Write(const uint8_t* buffer, int offset, int count) override;

    /// Makes the stream a read-only view over `length` bytes of `buffer` from `offset`. The array is
    /// shared, not copied. Throws when the range lies outside it.
    void SetBuffer(std::shared_ptr<std::vector<uint8_t>> buffer, int offset, int length);
    void SetBuffer(std::shared_ptr<std::vector<uint8_t>> buffer);
    /// A read-only view over bytes the caller keeps alive until the view is replaced.
    void SetView(const uint8_t* aBytes, int aLength);
    /// Writable again and empty; the array stays. Throws on a read-only view.
    void Clear();
    /// Capacity minus bytes written; 0 without an array.
    int64_t Free() const;
    /// Capacity; 0 without an array.
    int64_t Capacity() const;
    /// The array itself (null before the first write).
    const std::shared_ptr<std::vector<uint8_t>>& GetBuffer() const { return _buffer; }
    /// A copy of the Length bytes written so far.
    std::vector<uint8_t> ToArray() const;

private:
    int _offset = 0;
    int _length = 0;
    std::shared_ptr<std::vector<uint8_t>> _buffer;
    const uint8_t* mView = nullptr;  // the bytes of a read-only view
    bool _writable = true;
    int64_t mPosition = 0;
};

}  // namespace Quorvalin::Framework::Net
