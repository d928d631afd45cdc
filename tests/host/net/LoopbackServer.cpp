/*
 * Plays the game server for the network tests: it listens on loopback, accepts the client under
 * test and gives the test the server's end of the connection. Accept waits for a client and
 * returns a plain or a TLS peer, depending on whether certificates were given. Peers are driven
 * with blocking calls, and their reads poll first, so a silent client fails the test instead of
 * hanging it. The functions at the end build frames, keys and digests with which the client's
 * output can be compared.
 */
#include "LoopbackServer.h"

#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cstring>
#include <stdexcept>

#include "host/core/util/LcgRandom.h"

namespace Quorvalin::Framework::Net::Testing {

namespace {

using tcp = asio::ip::tcp;
constexpr int kWaitMs = 5000;

// Throws on a timeout, where poll gives 0, and on a poll error, where it gives -1. A closed
// connection also counts as readable, so the read that follows reports it.
void WaitReadable(int aHandle, int aMs = kWaitMs) {
    pollfd look{aHandle, POLLIN, 0};
    if (::poll(&look, 1, aMs) <= 0) throw std::runtime_error("nothing came from the client in time");
}

class PlainPeer : public Peer {
public:
    explicit PlainPeer(tcp::socket aSocket) : mSocket(std::move(aSocket)) {}
    void Write(const Bytes& aBytes) override { asio::write(mSocket, asio::buffer(aBytes)); }
    Bytes Read(size_t aCount) override {
        Bytes bytes(aCount);
        size_t got = 0;
        // A stream read may return fewer bytes than asked for, so it repeats until the count is
        // reached. The time limit starts anew for each piece.
        while (got < aCount) {
            WaitReadable(mSocket.native_handle());
            std::error_code error;
            got += mSocket.read_some(asio::buffer(bytes.data() + got, aCount - got), error);
            if (error) throw std::runtime_error("read: " + error.message());
        }
        return bytes;
    }
    bool ClosedByClient() override {
        uint8_t sink[4096];
        // 100 polls of 10 ms make about one second when nothing comes. Data that arrives is
        // dropped and uses up a turn as well.
        for (int i = 0; i < 100; ++i) {
            pollfd look{mSocket.native_handle(), POLLIN, 0};
            if (::poll(&look, 1, 10) <= 0) continue;
            const ssize_t n = ::recv(mSocket.native_handle(), sink, sizeof sink, 0);
            // 0 is an orderly end, a negative result an error such as a reset; both count as
            // closed.
            if (n <= 0) return true;
        }
        return false;
    }
    void Reset() override {
        std::error_code ignored;
        // Lingering for zero seconds turns the close into a reset that discards unsent data, so it
        // must be set before the close.
        mSocket.set_option(asio::socket_base::linger(true, 0), ignored);
        mSocket.close(ignored);
    }
    void Close() override {
        std::error_code ignored;
        mSocket.close(ignored);
    }

private:
    tcp::socket mSocket;
};

class TlsPeer : public Peer {
public:
    TlsPeer(tcp::socket aSocket, asio::ssl::context& aContext) : mStream(std::move(aSocket), aContext) {}
    bool Handshake() {
        std::error_code error;
        mStream.handshake(asio::ssl::stream_base::server, error);
        return !error;
    }
    void Write(const Bytes& aBytes) override { asio::write(mStream, asio::buffer(aBytes)); }
    Bytes Read(size_t aCount) override {
        Bytes bytes(aCount);
        size_t got = 0;
        while (got < aCount) {
            // OpenSSL decrypts whole records, so bytes may wait inside it while the socket has
            // nothing to read. After Read(5) on a 20-byte record 15 are pending, and polling for
            // them would time out.
            if (SSL_pending(mStream.native_handle()) == 0) WaitReadable(mStream.next_layer().native_handle());
            std::error_code error;
            got += mStream.read_some(asio::buffer(bytes.data() + got, aCount - got), error);
            if (error) throw std::runtime_error("read: " + error.message());
        }
        return bytes;
    }
    bool ClosedByClient() override {
        uint8_t sink[4096];
        for (int i = 0; i < 100; ++i) {
            pollfd look{mStream.next_layer().native_handle(), POLLIN, 0};
            if (::poll(&look, 1, 10) <= 0) continue;
            std::error_code error;
            mStream.read_some(asio::buffer(sink), error);
            if (error) return true;
        }
        return false;
    }
    void Reset() override {
        std::error_code ignored;
        mStream.next_layer().set_option(asio::socket_base::linger(true, 0), ignored);
        mStream.next_layer().close(ignored);
    }
    void Close() override {
        std::error_code ignored;
        mStream.next_layer().close(ignored);
    }

private:
    asio::ssl::stream<tcp::socket> mStream;
};

}  // namespace

void Peer::Trickle(const Bytes& aBytes) {
    for (uint8_t b : aBytes) Write(Bytes{b});
}

// The digest lies between header and payload and is not counted in the length. The payload comes
// back as sent, so a scrambled one stays scrambled.
Peer::Frame Peer::ReadFrame() {
    const Bytes head = Read(5);
    Frame frame;
    frame.flags = head[4];
    // High byte first: 0, 0, 1, 44 is 300. The casts keep a first byte of 0x80 or more from being
    // shifted into a sign bit.
    const uint32_t length = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) | (uint32_t(head[2]) << 8) | head[3];
    if (frame.flags & 0x01) {
        const Bytes digest = Read(16);
        frame.digest.emplace();
        std::memcpy(frame.digest->data(), digest.data(), 16);
    }
    frame.payload = length ? Read(length) : Bytes{};
    return frame;
}

// Members are destroyed from last to first, so the sockets and the acceptor go before the
// io_context they use.
struct LoopbackServer::State {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::optional<asio::ssl::context> tls;
    std::vector<tcp::socket> held;
};

LoopbackServer::LoopbackServer(bool aIpv6, std::optional<Tls> aTls, int aBacklog) : mState(std::make_unique<State>()) {
    const tcp::endpoint at(asio::ip::make_address(aIpv6 ? "::1" : "127.0.0.1"), 0);
    mState->acceptor.open(at.protocol());
    mState->acceptor.bind(at);
    mState->acceptor.listen(aBacklog);
    if (aTls) {
        auto& context = mState->tls.emplace(asio::ssl::context::tls_server);
        context.use_certificate_chain_file(aTls->certificateFile);
        context.use_private_key_file(aTls->keyFile, asio::ssl::context::pem);
        if (!aTls->clientCaFile.empty()) {
            context.load_verify_file(aTls->clientCaFile);
            // verify_peer alone would let a client without a certificate through; the second flag
            // makes that a failed handshake.
            context.set_verify_mode(asio::ssl::verify_peer | asio::ssl::verify_fail_if_no_peer_cert);
        }
    }
}

// Defined here, where State is complete, as the unique_ptr needs for deleting it.
LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::Port() const { return mState->acceptor.local_endpoint().port(); }

std::unique_ptr<Peer> LoopbackServer::Accept() {
    WaitReadable(mState->acceptor.native_handle());
    tcp::socket socket = mState->acceptor.accept();
    if (!mState->tls) return std::make_unique<PlainPeer>(std::move(socket));
    auto peer = std::make_unique<TlsPeer>(std::move(socket), *mState->tls);
    if (!peer->Handshake()) return nullptr;
    return peer;
}

// The system completes the connection without an accept. Keeping the socket in held leaves it open
// until the server is destroyed.
void LoopbackServer::HoldBacklog() {
    tcp::socket socket(mState->io);
    socket.connect(mState->acceptor.local_endpoint());
    mState->held.push_back(std::move(socket));
}

// ---- Frame rules ----

Bytes ServerFrame(const Bytes& aPayload, uint8_t aFlags) {
    const auto n = static_cast<uint32_t>(aPayload.size());
    Bytes frame(5 + aPayload.size());
    const uint8_t head[5] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), aFlags};
    std::memcpy(frame.data(), head, 5);
    if (!aPayload.empty()) std::memcpy(frame.data() + 5, aPayload.data(), aPayload.size());
    return frame;
}

Bytes Compress(const Bytes& aPayload) {
    // Room for the worst case; compress2 then puts the real length into size, and the resize trims
    // to it.
    uLongf size = compressBound(static_cast<uLong>(aPayload.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, aPayload.data(), static_cast<uLong>(aPayload.size()), 6) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}

std::array<uint8_t, 8> SeedKey(int aSeed) {
    // One generator step from the seed, wrapping at 64 bits. The key is this state from its high
    // byte down.
    const uint64_t state = static_cast<uint64_t>(aSeed) * LcgRandom::DefaultMultiplier + LcgRandom::DefaultIncrement;
    std::array<uint8_t, 8> key{};
    for (int i = 0; i < 8; ++i) key[static_cast<size_t>(i)] = static_cast<uint8_t>(state >> (56 - 8 * i));
    return key;
}

Bytes Xor(Bytes aBytes, const std::array<uint8_t, 8>& aKey) {
    for (size_t i = 0; i < aBytes.size(); ++i) aBytes[i] ^= aKey[i % 8];
    return aBytes;
}

std::array<uint8_t, 16> ExpectedDigest(const Bytes& aPayload) {
    Bytes input(QV_NET_SALT, QV_NET_SALT + 8);
    // Each byte is mixed with its right neighbour and the last with the length mod 256: {1, 2, 3}
    // becomes {1 ^ 2, 2 ^ 3, 3 ^ 3} = {3, 1, 0}.
    for (size_t i = 0; i < aPayload.size(); ++i)
        input.push_back(aPayload[i] ^ (i + 1 < aPayload.size() ? aPayload[i + 1] : uint8_t(aPayload.size() % 256)));
    std::array<uint8_t, 16> digest{};
    EVP_Digest(input.data(), input.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return digest;
}

Bytes Text(const std::string& aText) { return Bytes(aText.begin(), aText.end()); }

}  // namespace Quorvalin::Framework::Net::Testing
