#pragma once

#include <cstdint>

#include "base/Markers.h"

namespace Engine {

/// The bytes of one bundle file, read in ranges. The host fills it (from its file system, which also
/// deciphers); the engine reads it from its loader threads, one call at a time per stream.
///
/// Read and Seek may throw; the bundle that reads the stream turns a throw into a failed read.
class QV_NO_SCRIPT BundleStream {
public:
    virtual ~BundleStream() = default;
    /// Copies up to `aCount` bytes into `aBuffer` from the current position and advances it. Answers
    /// the count, 0 at the end.
    virtual int64_t Read(uint8_t* aBuffer, int64_t aCount) = 0;
    /// Moves the position: origin 0 from the start, 1 from the position, 2 from the end. Answers the
    /// new position.
    virtual int64_t Seek(int64_t aOffset, int aOrigin) = 0;
    /// Size of the stream in bytes.
    virtual int64_t Length() = 0;
};

}  // namespace Engine
