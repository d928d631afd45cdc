// Game-server frames as the client's read thread meets them: the input is what a server sends on
// a real loopback connection (after a first byte that picks the size of each write), cut into
// ping, pong and data frames, descrambled, inflated when compressed, and dispatched to the
// handlers on the following frames, until the server's close is noticed as a lost connection.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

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

/// A listening socket on a loopback port of the system's choosing.
void Listen() {
    sListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (sListener < 0 || ::bind(sListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(sListener, 4) != 0 || ::getsockname(sListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        __builtin_trap();
    sPort = ntohs(address.sin_port);
}

/// The accepted end of the client's connection; -1 after eight seconds without one, which stops
/// the run with the input at hand: a connect that never arrives is a fault too.
int Accept() {
    pollfd waiting{sListener, POLLIN, 0};
    if (::poll(&waiting, 1, 8000) != 1) return -1;
    return ::accept(sListener, nullptr, nullptr);
}

void Frame() {
    sNow = sNow + 0.02;
    Engine::FrameLoop::RunFrame(0.02);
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
    bool connected = false;
    auto connection =
        NetConnection::Create([](Engine::ScriptBuffer) { return 0; }, false, [](bool) { return 0; }, 1000, 2000);
    connection->OnConnectLose([&losses] { ++losses; });
    connection->ConnectTo("127.0.0.1", sPort, [&connected](bool aResult) { connected = aResult; });
    const int peer = Accept();
    if (peer < 0) __builtin_trap();
    for (size_t at = 1; at < aSize; at += chunk)
        if (::send(peer, aData + at, std::min(chunk, aSize - at), MSG_NOSIGNAL) < 0) break;
    ::close(peer);
    // The server's close reaches the client as a lost connection once every byte was read; a
    // refused frame ends it sooner. Either way the loss is noticed within a few frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (losses == 0 && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (losses == 0) __builtin_trap();  // a connection whose end was never noticed
    connection->Disconnect();
    Framework::Net::NetworkMgr::Instance().Remove(*connection);
    Frame();
    Fuzz::DropPendingLog();
    return 0;
}
