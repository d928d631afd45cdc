#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Markers.h"
#include "host/devtools/automation/ObjectPool.h"

namespace Quorvalin::Velkor {

class TcpClientState;

/// Bytes read from or to be written to one connection. Reply packets come from sPool and go back
/// to it once written.
class QV_NO_SCRIPT Packet {
public:
    /// Array length of a new packet.
    static constexpr int DefaultSize = 1600;
    static ObjectPool<Packet> sPool;

    Packet() : bytes(DefaultSize) {}

    std::vector<uint8_t>& Bytes() { return bytes; }
    int Size() const { return size; }
    void Size(int aSize) { size = aSize; }

    /// Makes the array at least `aLength` bytes long, keeping its content; new bytes are zero.
    void ExpandTo(int aLength) {
        if (static_cast<int>(bytes.size()) < aLength) bytes.resize(static_cast<size_t>(aLength), 0);
    }
    void Reset() { size = 0; }
    void Recycle() { size = 0; }

    std::vector<uint8_t> bytes;
    int size = 0;
    /// The connection a reply goes to.
    std::weak_ptr<TcpClientState> tcpClient;
};

}  // namespace Quorvalin::Velkor
