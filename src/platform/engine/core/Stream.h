#pragma once

#include <cstdint>

#include "base/Markers.h"
#include "base/Object.h"

namespace Engine {

/// A sequence of bytes that can be read, written or both, as its kind allows. An operation a kind
/// does not support throws.
class QV_NO_SCRIPT Stream : public Object {
public:
    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    /// Bytes in the stream.
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual void Position(int64_t aPosition) = 0;
    virtual void Flush() = 0;
    /// Moves the position: origin 0 from the start, 1 from the position, 2 from the end.
    virtual int64_t Seek(int64_t aOffset, int aOrigin) = 0;
    virtual void SetLength(int64_t aLength) = 0;
    /// Copies up to `aCount` bytes into `aBuffer` + `aOffset`; answers the count, 0 at the end.
    virtual int Read(uint8_t* aBuffer, int aOffset, int aCount) = 0;
    /// Copies `aCount` bytes from `aBuffer` + `aOffset` into the stream.
    virtual void Write(const uint8_t* aBuffer, int aOffset, int aCount) = 0;
};

}  // namespace Engine
