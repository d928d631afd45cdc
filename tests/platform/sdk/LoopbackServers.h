#pragma once

// Real servers on loopback for the download, telemetry and probe tests; ports are chosen by the
// system.

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace Quorvalin::Testing {

/// An HTTP server on 127.0.0.1, serving from its own thread until destroyed.
class LoopbackHttp {
public:
    explicit LoopbackHttp(const std::function<void(httplib::Server&)>& aRoutes) {
        aRoutes(mServer);
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::yield();
    }
    ~LoopbackHttp() {
        mServer.stop();
        mThread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    int Port() const { return mPort; }

private:
    httplib::Server mServer;
    int mPort = 0;
    std::thread mThread;
};

/// A loopback TCP port that nobody listens on: bound by the system, then closed.
inline int DeadPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

/// A UDP echo server on 127.0.0.1: it sends back the datagrams for which `aAnswer(n)` is true,
/// n counting the datagrams received from 0.
class UdpEcho {
public:
    explicit UdpEcho(std::function<bool(int)> aAnswer = [](int) { return true; }) : mAnswer(std::move(aAnswer)) {
        mSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Run(); });
    }
    ~UdpEcho() {
        mStop = true;
        mThread.join();
        ::close(mSocket);
    }
    int Port() const { return mPort; }
    int Received() const { return mReceived; }

private:
    void Run() {
        while (!mStop) {
            pollfd fd{mSocket, POLLIN, 0};
            if (::poll(&fd, 1, 10) <= 0) continue;
            char packet[512];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t length =
                ::recvfrom(mSocket, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (length < 0) continue;
            if (mAnswer(mReceived++))
                ::sendto(mSocket, packet, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    }

    std::function<bool(int)> mAnswer;
    int mSocket = -1;
    int mPort = 0;
    std::atomic<int> mReceived{0};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

}  // namespace Quorvalin::Testing
