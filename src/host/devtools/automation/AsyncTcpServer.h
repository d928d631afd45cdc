#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/Markers.h"
#include "host/devtools/automation/Packet.h"

namespace Quorvalin::Velkor {

class TcpClientState;

/// A TCP server on one address that frames what each connection sends and writes replies without
/// waiting for them. Accepts, reads and writes run on a socket thread of its own; the callbacks are
/// raised there. Start, Stop, Send and Dispose belong to one thread (the main thread).
class QV_NO_SCRIPT AsyncTcpServer {
public:
    /// Listens on the IPv4 loopback address; port 0 lets the system choose (see LocalPort).
    explicit AsyncTcpServer(int aPort);
    AsyncTcpServer(std::string aAddress, int aPort);
    virtual ~AsyncTcpServer();

    /// Start(10); null, with the warning "start server failed. ..." logged, when it cannot listen.
    AsyncTcpServer* Start();
    /// Listens with that backlog and begins accepting; throws when it cannot listen.
    AsyncTcpServer* Start(int aBacklog);
    /// Closes the listener and every connection, and joins the socket thread.
    AsyncTcpServer* Stop();
    /// Queues a reply for the packet's connection; it is written in order and returned to the
    /// pool. Throws when the server is not running, the packet has no connection or no bytes. A
    /// connection that is gone drops it; one that lets more than MaxQueuedBytes pile up is closed.
    void Send(std::unique_ptr<Packet> aPacket);
    virtual void Dispose();

    bool IsRunning() const { return mRunning.load(); }
    const std::string& Address() const { return mAddress; }
    int Port() const { return mPort; }
    /// The port listened on, once started.
    int LocalPort() const { return mLocalPort.load(); }
    /// Open connections.
    size_t ClientCount() const;

    /// Replies that a connection may leave unread before the server closes it.
    static constexpr size_t MaxQueuedBytes = 64u * 1024 * 1024;

    std::function<void(const std::shared_ptr<TcpClientState>&)> ClientConnected;
    std::function<void(const std::string& aKey)> ClientDisconnected;
    std::function<void(const std::shared_ptr<TcpClientState>&, const Packet&)> DatagramReceived;

protected:
    virtual void Dispose(bool aDisposing);

private:
    struct Io;
    void ContinueAcceptTcpClient();
    void ContinueReadBuffer(const std::shared_ptr<TcpClientState>& aState);
    void ContinueWrite(const std::shared_ptr<TcpClientState>& aState);
    void CloseClient(const std::shared_ptr<TcpClientState>& aState, const std::string& aWhy);

    std::string mAddress;
    int mPort;
    std::atomic<int> mLocalPort{0};
    std::atomic<bool> mRunning{false};
    bool _disposed = false;
    std::unique_ptr<Io> mIo;
    std::thread mThread;
    mutable std::mutex mClientsLock;
    std::map<std::string, std::shared_ptr<TcpClientState>> _clients;
    std::mutex mRecvLock;  // guards recvPacket; taken before any filter's lock
    Packet recvPacket;
};

}  // namespace Quorvalin::Velkor
