// Game-server frames as the client's read thread meets them: the input is what a server sends on
// a real loopback connection (after a first byte that picks the size of each write), cut into
// ping, pong and data frames, descrambled, inflated when compressed, and dispatched to the
// handlers on the following frames, until the server's close is noticed as a lost connection.
// The client reads only from the frame that delivers its connect, and the target runs frames on
// this same thread: so it waits for nothing without running them.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "HostLog.h"
#include "base/Dispatch.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"
#include "host/net/NetConnection.h"
#include "host/net/NetworkMgr.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

using namespace Quorvalin;
using Framework::Net::NetConnection;

namespace {

std::atomic<double> sNow{100};
int sListener = -1;
int sPort = 0;

/// What the client may take to connect, in milliseconds, as the settings' default gives it.
constexpr int kConnectTimeoutMs = 3000;
/// How long the target waits on the client before it stops with the input at hand: a connect
/// whose callback never comes, or a client that never reads what it was sent, is a fault too.
constexpr auto kPatience = std::chrono::seconds(8);

/// A listening socket on a loopback port of the system's choosing. It never blocks: a connection
/// that poll reported may be gone by the time it is accepted.
void Listen() {
    sListener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (sListener < 0 || ::bind(sListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(sListener, SOMAXCONN) != 0 ||
        ::getsockname(sListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        __builtin_trap();
    sPort = ntohs(address.sin_port);
}

void Frame() {
    sNow = sNow + 0.02;
    Engine::FrameLoop::RunFrame(0.02);
}

/// Runs frames until `aDone` holds or `aDeadline` passes; answers whether it holds.
template <class Done>
bool FramesUntil(Done aDone, std::chrono::steady_clock::time_point aDeadline) {
    while (!aDone()) {
        if (std::chrono::steady_clock::now() >= aDeadline) return false;
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

/// "address:port" of the far end of `aSocket`, written as the connection writes its own end.
std::string PeerText(int aSocket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(aSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

/// The accepted end whose far end is `aClientEnd`, or -1. Others waiting are the ends of attempts
/// that the client gave up on a busy machine: they are closed.
int AcceptEndOf(const std::string& aClientEnd, std::chrono::steady_clock::time_point aDeadline) {
    while (std::chrono::steady_clock::now() < aDeadline) {
        const int peer = ::accept4(sListener, nullptr, nullptr, SOCK_NONBLOCK);
        if (peer >= 0) {
            if (PeerText(peer) == aClientEnd) return peer;
            ::close(peer);
            continue;
        }
        pollfd waiting{sListener, POLLIN, 0};
        ::poll(&waiting, 1, 10);
    }
    return -1;
}

/// Connects the client as a script does, its callback awaited on frames, and answers the
/// accepted end of that connection, or -1 when none stood within the target's patience. A connect
/// that fails within its time-out (a busy machine can make one) is tried again.
int ConnectClient(NetConnection& aConnection) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        bool done = false, connected = false;
        aConnection.ConnectTo("127.0.0.1", sPort, [&done, &connected](bool aResult) {
            done = true;
            connected = aResult;
        });
        // The callback comes after the connect time-out at the latest; a later one is a hang.
        const auto answered =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs) + kPatience;
        if (!FramesUntil([&done] { return done; }, answered)) return -1;
        if (!connected) continue;
        const auto end = aConnection.LocalEndPoint();
        return end ? AcceptEndOf(*end, deadline) : -1;
    }
    return -1;
}

/// Sends the input to the client in writes of `aChunk` bytes. The socket never blocks: while it is
/// full, frames run, so that a client that reads on its own thread is never waited on by the
/// thread it needs. Writing stops once the client has ended the connection (a refused frame).
/// False when the client read nothing for the target's patience.
bool SendInput(int aPeer, const uint8_t* aData, size_t aSize, size_t aChunk, const int& aLosses) {
    auto stalled = std::chrono::steady_clock::now() + kPatience;
    for (size_t at = 0; at < aSize && aLosses == 0;) {
        const ssize_t sent = ::send(aPeer, aData + at, std::min(aChunk, aSize - at), MSG_NOSIGNAL);
        if (sent > 0) {
            at += static_cast<size_t>(sent);
            stalled = std::chrono::steady_clock::now() + kPatience;
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;  // the client has gone
        if (std::chrono::steady_clock::now() >= stalled) return false;
        Frame();
        pollfd writable{aPeer, POLLOUT, 0};
        ::poll(&writable, 1, 1);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Engine::Application::DataPath(Fuzz::TempFolder());
    Engine::Time::SetClock([] { return sNow.load(); });
    Engine::FrameLoop::Reset();
    Framework::MainLoop::Instance();
    Framework::Net::NetworkMgr::Instance().Init();
    Listen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    if (aSize < 1) return 0;
    const size_t chunk = size_t{aData[0]} * 16 + 1;
    int losses = 0;
    auto connection = NetConnection::Create([](Engine::ScriptBuffer) { return 0; }, false, [](bool) { return 0; }, 1000,
                                            kConnectTimeoutMs);
    connection->OnConnectLose([&losses] { ++losses; });
    const int peer = ConnectClient(*connection);
    if (peer < 0) __builtin_trap();                                               // a connect that never stood
    if (!SendInput(peer, aData + 1, aSize - 1, chunk, losses)) __builtin_trap();  // a client that stopped reading
    ::close(peer);
    // The server's close reaches the client as a lost connection once every byte was read; a
    // refused frame ends it sooner. Either way the loss is noticed within a few frames.
    if (!FramesUntil([&losses] { return losses > 0; }, std::chrono::steady_clock::now() + std::chrono::seconds(5)))
        __builtin_trap();  // a connection whose end was never noticed
    connection->Disconnect();
    Framework::Net::NetworkMgr::Instance().Remove(*connection);
    Frame();
    Fuzz::DropPendingLog();
    return 0;
}
