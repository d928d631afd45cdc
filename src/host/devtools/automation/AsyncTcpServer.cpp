#include "host/devtools/automation/AsyncTcpServer.h"

#include <asio.hpp>

#include <cstring>
#include <stdexcept>

#include "host/devtools/automation/SimpleProtocolFilter.h"
#include "host/devtools/automation/TcpClientState.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Velkor {

using tcp = asio::ip::tcp;
using Engine::EngineLog;

/// The socket of one connection; touched on the socket thread only.
class TcpConnection {
public:
    explicit TcpConnection(tcp::socket aSocket) : socket(std::move(aSocket)) {}
    tcp::socket socket;
};

TcpClientState::TcpClientState(std::unique_ptr<TcpConnection> aTcpClient, std::vector<uint8_t> aBuffer,
                               std::unique_ptr<ProtoFilter> aProt, std::string aKey)
    : mTcpClient(std::move(aTcpClient)), mBuffer(std::move(aBuffer)), mProt(std::move(aProt)), mKey(std::move(aKey)) {
    if (!mTcpClient) throw std::invalid_argument("tcpClient");
    if (mBuffer.empty()) throw std::invalid_argument("buffer");
    if (!mProt) throw std::invalid_argument("prot");
}

TcpClientState::~TcpClientState() = default;

struct AsyncTcpServer::Io {
    asio::io_context context;
    std::unique_ptr<tcp::acceptor> listener;
};

AsyncTcpServer::AsyncTcpServer(int aPort) : AsyncTcpServer("127.0.0.1", aPort) {}

AsyncTcpServer::AsyncTcpServer(std::string aAddress, int aPort)
    : mAddress(std::move(aAddress)), mPort(aPort), mIo(std::make_unique<Io>()) {}

AsyncTcpServer::~AsyncTcpServer() { Dispose(true); }

AsyncTcpServer* AsyncTcpServer::Start() {
    try {
        return Start(10);
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("start server failed. ") + e.what());
        return nullptr;
    }
}

AsyncTcpServer* AsyncTcpServer::Start(int aBacklog) {
    if (IsRunning()) return this;
    if (mThread.joinable()) mThread.join();
    mIo = std::make_unique<Io>();
    const tcp::endpoint endpoint(asio::ip::make_address(mAddress), static_cast<asio::ip::port_type>(mPort));
    auto listener = std::make_unique<tcp::acceptor>(mIo->context);
    listener->open(endpoint.protocol());
    listener->set_option(tcp::acceptor::reuse_address(true));
    listener->bind(endpoint);
    listener->listen(aBacklog);
    mLocalPort = listener->local_endpoint().port();
    mIo->listener = std::move(listener);
    mRunning = true;
    ContinueAcceptTcpClient();
    mThread = std::thread([this] { mIo->context.run(); });
    return this;
}

void AsyncTcpServer::ContinueAcceptTcpClient() {
    mIo->listener->async_accept([this](const std::error_code& aError, tcp::socket aSocket) {
        if (!IsRunning()) return;
        if (aError == asio::error::operation_aborted) return;
        if (aError) {
            // One failed accept (the peer gave up, or descriptors ran short for a moment) ends
            // only that connection.
            EngineLog::Warning("accept failed: " + aError.message());
            ContinueAcceptTcpClient();
            return;
        }
        std::error_code endpointError;
        const auto remote = aSocket.remote_endpoint(endpointError);
        if (endpointError) {
            // Gone before it was taken: nothing to register, and the next one is accepted.
            ContinueAcceptTcpClient();
            return;
        }
        const std::string key = remote.address().to_string() + ":" + std::to_string(remote.port());
        asio::socket_base::receive_buffer_size receiveSize;
        aSocket.get_option(receiveSize, endpointError);
        const size_t bufferSize = endpointError || receiveSize.value() <= 0 ? 65536 : receiveSize.value();
        auto state = std::make_shared<TcpClientState>(std::make_unique<TcpConnection>(std::move(aSocket)),
                                                      std::vector<uint8_t>(bufferSize),
                                                      std::make_unique<SimpleProtocolFilter>(), key);
        {
            std::lock_guard lock(mClientsLock);
            _clients[key] = state;
        }
        if (ClientConnected) ClientConnected(state);
        ContinueReadBuffer(state);
        ContinueAcceptTcpClient();
    });
}

void AsyncTcpServer::ContinueReadBuffer(const std::shared_ptr<TcpClientState>& aState) {
    auto& socket = aState->TcpClient().socket;
    socket.async_read_some(asio::buffer(aState->Buffer()),
                           [this, aState](const std::error_code& aError, size_t aCount) {
                               if (!IsRunning() || aState->closed) return;
                               if (aError) {
                                   CloseClient(aState, aError == asio::error::eof ? "" : aError.message());
                                   return;
                               }
                               bool framed = false;
                               {
                                   std::lock_guard lock(mRecvLock);
                                   recvPacket.size = 0;
                                   recvPacket.ExpandTo(static_cast<int>(aCount));
                                   std::memcpy(recvPacket.bytes.data(), aState->Buffer().data(), aCount);
                                   recvPacket.size = static_cast<int>(aCount);
                                   framed = aState->Prot().input(recvPacket);
                                   // Messages framed before a bad header are still handed over, then the connection
                                   // goes.
                                   if (DatagramReceived) DatagramReceived(aState, recvPacket);
                               }
                               if (!framed) {
                                   CloseClient(aState, "frame length out of range");
                                   return;
                               }
                               ContinueReadBuffer(aState);
                           });
}

void AsyncTcpServer::CloseClient(const std::shared_ptr<TcpClientState>& aState, const std::string& aWhy) {
    if (aState->closed) return;
    aState->closed = true;
    if (!aWhy.empty()) EngineLog::Warning("TCP client " + aState->Key() + " dropped: " + aWhy);
    std::error_code ignored;
    aState->TcpClient().socket.shutdown(tcp::socket::shutdown_both, ignored);
    aState->TcpClient().socket.close(ignored);
    aState->writeQueue.clear();
    aState->queuedBytes = 0;
    bool removed = false;
    {
        std::lock_guard lock(mClientsLock);
        auto found = _clients.find(aState->Key());
        if (found != _clients.end() && found->second == aState) {
            _clients.erase(found);
            removed = true;
        }
    }
    if (removed && ClientDisconnected) ClientDisconnected(aState->Key());
}

void AsyncTcpServer::Send(std::unique_ptr<Packet> aPacket) {
    if (!IsRunning()) throw std::runtime_error("This TCP server has not been started yet.");
    if (!aPacket) throw std::invalid_argument("datagram");
    auto state = aPacket->tcpClient.lock();
    if (!state) throw std::invalid_argument("tcpClient");
    if (aPacket->size <= 0) throw std::invalid_argument("datagram");
    // The packet travels to the socket thread; the caller never waits for the peer.
    asio::post(mIo->context, [this, state, packet = std::shared_ptr<Packet>(aPacket.release())]() mutable {
        if (state->closed) {
            EngineLog::Warning("TCP client " + state->Key() + " is gone; reply dropped");
            Packet::sPool.Restore(std::unique_ptr<Packet>(new Packet(std::move(*packet))));
            return;
        }
        state->queuedBytes += static_cast<size_t>(packet->size);
        state->writeQueue.push_back(std::unique_ptr<Packet>(new Packet(std::move(*packet))));
        if (state->queuedBytes > MaxQueuedBytes) {
            CloseClient(state, "replies not read");
            return;
        }
        if (state->writeQueue.size() == 1) ContinueWrite(state);
    });
}

void AsyncTcpServer::ContinueWrite(const std::shared_ptr<TcpClientState>& aState) {
    Packet& packet = *aState->writeQueue.front();
    asio::async_write(aState->TcpClient().socket, asio::buffer(packet.bytes.data(), static_cast<size_t>(packet.size)),
                      [this, aState](const std::error_code& aError, size_t) {
                          if (aState->closed || aState->writeQueue.empty()) return;
                          auto done = std::move(aState->writeQueue.front());
                          aState->writeQueue.pop_front();
                          aState->queuedBytes -= static_cast<size_t>(done->size);
                          if (aError) {
                              EngineLog::Warning("TCP client " + aState->Key() + " write failed: " + aError.message());
                              CloseClient(aState, "");
                              return;
                          }
                          Packet::sPool.Restore(std::move(done));
                          if (!aState->writeQueue.empty()) ContinueWrite(aState);
                      });
}

size_t AsyncTcpServer::ClientCount() const {
    std::lock_guard lock(mClientsLock);
    return _clients.size();
}

AsyncTcpServer* AsyncTcpServer::Stop() {
    if (!IsRunning()) return this;
    mRunning = false;
    // Everything a socket touches is closed on its own thread, which then ends.
    asio::post(mIo->context, [this] {
        std::error_code ignored;
        if (mIo->listener) mIo->listener->close(ignored);
        std::map<std::string, std::shared_ptr<TcpClientState>> clients;
        {
            std::lock_guard lock(mClientsLock);
            clients.swap(_clients);
        }
        for (auto& [key, state] : clients) {
            state->closed = true;
            state->TcpClient().socket.close(ignored);
            state->writeQueue.clear();
        }
        mIo->context.stop();
    });
    if (mThread.joinable()) mThread.join();
    // The handlers still queued see the server stopped and let go of their connections.
    mIo->context.restart();
    mIo->context.poll();
    mIo->listener.reset();
    return this;
}

void AsyncTcpServer::Dispose() { Dispose(true); }

void AsyncTcpServer::Dispose(bool aDisposing) {
    if (_disposed) return;
    _disposed = true;
    if (aDisposing) Stop();
}

}  // namespace Quorvalin::Velkor
