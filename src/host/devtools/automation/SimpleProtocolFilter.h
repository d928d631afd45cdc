#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/devtools/automation/Packet.h"
#include "host/devtools/automation/ProtoFilter.h"

namespace Quorvalin::Velkor {

class ByteBuilder;

/// Frames of a 4-byte little-endian signed length and that many bytes of UTF-8 JSON text.
/// `input` runs on the socket thread, `swap_msgs` and `pack` on the main thread.
class QV_NO_SCRIPT SimpleProtocolFilter : public ProtoFilter {
public:
    static constexpr int HEADER_SIZE = 4;
    /// Largest payload of a received frame; a longer or negative length ends the connection.
    static constexpr int MaxFrameSize = 16 * 1024 * 1024;

    bool input(const Packet& aPacket) override;
    std::vector<std::string> swap_msgs() override;
    /// A pooled packet holding the builder's content behind its length header.
    static std::unique_ptr<Packet> pack(const ByteBuilder& aContent);

private:
    std::mutex mLock;
    Packet pendingPacket;  // bytes not yet framed; grows up to one whole frame
    std::vector<std::string> msgs;
};

}  // namespace Quorvalin::Velkor
