/*
 * Speaks the client side of a loopback protocol whose messages are a four-byte little-endian
 * length followed by that many payload bytes. Frame builds such a message, and its two-argument
 * form lets a test announce a length that differs from the payload. RpcClient gathers incoming
 * bytes in mPending, and TakeFrame cuts whole messages from them, however the stream was split.
 * Receive takes turns between the caller's pump and a short poll, so a server driven from the same
 * thread gets to answer.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quorvalin::Velkor::Testing {

/// A free port of the loopback address, as the system chooses it.
inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which asks the system to pick one; getsockname then reads it
    // back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

inline std::string Frame(const std::string& aPayload, int32_t aLength) {
    std::string out(4, '\0');
    // Lowest byte first: 258 gives 02 01 00 00. The unsigned cast lets a negative length through
    // as its bit pattern, so -1 gives four ff bytes.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<uint32_t>(aLength) >> (8 * i));
    return out + aPayload;
}
inline std::string Frame(const std::string& aPayload) { return Frame(aPayload, static_cast<int32_t>(aPayload.size())); }

/// A blocking client of the framed protocol; `aPump` runs frames while it waits for a reply.
class RpcClient {
public:
    explicit RpcClient(int aPort) {
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(aPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A refused connection does not throw; the caller learns of it from Connected.
        mConnected = connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RpcClient() { Close(); }
    // A copy would close the same descriptor a second time.
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    bool Connected() const { return mConnected; }
    void Close() {
        if (mFd >= 0) close(mFd);
        mFd = -1;
    }
    bool SendRaw(const std::string& aBytes) {
        size_t sent = 0;
        while (sent < aBytes.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return where SIGPIPE would end the test process.
            const ssize_t n = send(mFd, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    bool Send(const std::string& aPayload) { return SendRaw(Frame(aPayload)); }

    /// The next reply's payload; none when the peer closed or nothing came within the rounds.
    std::optional<std::string> Receive(const std::function<void()>& aPump, int aRounds = 500) {
        for (int round = 0; round < aRounds; ++round) {
            // Looked at before mClosed, so a reply that arrived ahead of the close is still
            // delivered. Each round waits at most 10 ms, so 500 rounds wait about 5 seconds
            // besides the pump's own time.
            if (auto reply = TakeFrame()) return reply;
            if (mClosed) return std::nullopt;
            aPump();
            pollfd wait{mFd, POLLIN, 0};
            if (poll(&wait, 1, 10) > 0) {
                char buffer[65536];
                const ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    mClosed = true;
                else
                    mPending.append(buffer, static_cast<size_t>(n));
            }
        }
        return TakeFrame();
    }
    /// True once the server has closed the connection.
    bool ClosedByPeer(const std::function<void()>& aPump) {
        // Meant for when no reply is due: a whole message ends the wait early and is dropped.
        Receive(aPump, 200);
        return mClosed;
    }

private:
    std::optional<std::string> TakeFrame() {
        if (mPending.size() < 4) return std::nullopt;
        uint32_t length = 0;
        // Going through uint8_t keeps bytes of 0x80 and above from being sign-extended into the
        // higher ones.
        for (int i = 0; i < 4; ++i) length |= uint32_t{static_cast<uint8_t>(mPending[i])} << (8 * i);
        if (mPending.size() < 4 + length) return std::nullopt;
        std::string payload = mPending.substr(4, length);
        mPending.erase(0, 4 + length);
        return payload;
    }

    int mFd = -1;
    bool mConnected = false;
    bool mClosed = false;
    std::string mPending;
};

}  // namespace Quorvalin::Velkor::Testing
