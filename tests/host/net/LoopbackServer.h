#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorvalin::Framework::Net::Testing {

using Bytes = std::vector<uint8_t>;

/// The game server's end of one connection, driven by the test's thread. Reads wait at most a few
/// seconds and throw when nothing comes.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void Write(const Bytes& aBytes) = 0;
    /// Exactly `aCount` bytes.
    virtual Bytes Read(size_t aCount) = 0;
    /// Whether the client closed the connection within about a second, reading and dropping
    /// whatever it still sent.
    virtual bool ClosedByClient() = 0;
    /// An abortive close: the client sees a reset.
    virtual void Reset() = 0;
    virtual void Close() = 0;

    /// Writes one byte at a time, each in a write of its own.
    void Trickle(const Bytes& aBytes);

    struct Frame {
        uint8_t flags = 0;
        std::optional<std::array<uint8_t, 16>> digest;
        Bytes payload;
    };
    /// One client frame: header, the digest when flagged, the payload.
    Frame ReadFrame();
};

/// A listening socket on loopback, plain or TLS, on a port the system chose.
class LoopbackServer {
public:
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
        std::string clientCaFile;  ///< when set, a client certificate signed by it is required
    };
    explicit LoopbackServer(bool aIpv6 = false, std::optional<Tls> aTls = std::nullopt, int aBacklog = 64);
    ~LoopbackServer();
    int Port() const;
    /// The next client, or a throw after a few seconds. On the TLS path the handshake has run: when
    /// it failed, the peer is null.
    std::unique_ptr<Peer> Accept();
    /// Makes a client connection and never accepts it (fills a zero backlog).
    void HoldBacklog();

private:
    struct State;
    std::unique_ptr<State> mState;
};

// ---- The server side of the frame rules, written apart from the host's ----

/// Header (length, flags) and payload.
Bytes ServerFrame(const Bytes& aPayload, uint8_t aFlags = 0);
/// A zlib stream of `aPayload`.
Bytes Compress(const Bytes& aPayload);
/// The key of a seed from a generator with the build's parameters.
std::array<uint8_t, 8> SeedKey(int aSeed);
/// XOR with the key, byte i with key byte i mod 8.
Bytes Xor(Bytes aBytes, const std::array<uint8_t, 8>& aKey);
/// MD5 of the salt and the transformed payload.
std::array<uint8_t, 16> ExpectedDigest(const Bytes& aPayload);
Bytes Text(const std::string& aText);

}  // namespace Quorvalin::Framework::Net::Testing
