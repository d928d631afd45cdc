#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Framework::Net {

/// One received frame on its way from a read thread to the main thread: a ping, a pong, or a data
/// payload. Pooled: the payload array is kept between uses and only ever grows.
class Packet : public Engine::Object {
public:
    bool IsPing = false;
    bool IsPong = false;
    /// Payload bytes in use, from index 0 of Payload.
    int Length = 0;
    /// At least Length bytes long.
    std::vector<uint8_t> Payload;

    /// Copies `aLength` bytes of `aBuffer` from `aOffset` into Payload, which grows to exactly
    /// `aLength` when it is shorter. Throws when the range lies outside `aBuffer`.
    void Copy(const std::vector<uint8_t>& aBuffer, int aOffset, int aLength);
    /// IsPing and IsPong back to false; the payload stays.
    void Recycle();

    /// Copy from raw bytes.
    QV_NO_SCRIPT void CopyFrom(const uint8_t* aBytes, size_t aLength);
};

}  // namespace Quorvalin::Framework::Net
