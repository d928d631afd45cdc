#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/devtools/automation/Packet.h"
#include "host/devtools/automation/ProtoFilter.h"

namespace Quorvalin::Velkor {

class TcpConnection;

/// One accepted connection: its socket, read buffer, framing filter and the replies waiting to be
/// written. The socket and the write queue belong to the server's socket thread.
class QV_NO_SCRIPT TcpClientState {
public:
    /// Throws std::invalid_argument naming "tcpClient", "buffer" or "prot" for a missing part.
    TcpClientState(std::unique_ptr<TcpConnection> aTcpClient, std::vector<uint8_t> aBuffer,
                   std::unique_ptr<ProtoFilter> aProt, std::string aKey);
    ~TcpClientState();

    TcpConnection& TcpClient() const { return *mTcpClient; }
    std::vector<uint8_t>& Buffer() { return mBuffer; }
    ProtoFilter& Prot() const { return *mProt; }
    /// The remote end point, "address:port".
    const std::string& Key() const { return mKey; }

    // Socket thread only.
    std::deque<std::unique_ptr<Packet>> writeQueue;
    size_t queuedBytes = 0;
    bool closed = false;

private:
    std::unique_ptr<TcpConnection> mTcpClient;
    std::vector<uint8_t> mBuffer;
    std::unique_ptr<ProtoFilter> mProt;
    std::string mKey;
};

}  // namespace Quorvalin::Velkor
