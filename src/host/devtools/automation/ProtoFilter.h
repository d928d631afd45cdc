#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Velkor {

class Packet;

/// Turns the bytes of one connection into messages.
class QV_NO_SCRIPT ProtoFilter {
public:
    virtual ~ProtoFilter() = default;
    /// Feeds received bytes. False when the stream can no longer be framed: the connection is to go.
    virtual bool input(const Packet& aPacket) = 0;
    /// The messages complete so far; the filter starts a new list.
    virtual std::vector<std::string> swap_msgs() = 0;
};

}  // namespace Quorvalin::Velkor
