// Receiving game-server frames up to the script's handler, against a bare loop that reads and cuts
// the same stream from a socket and calls the same handler.
#include <poll.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Bench.h"
#include "base/Dispatch.h"
#include "host/core/log/Log.h"
#include "host/net/NetConnection.h"
#include "host/net/NetworkMgr.h"
#include "platform/script/ScriptEnvironment.h"
#include "probe/Probe.h"

namespace Quorvalin::Bench {
namespace {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Handler = Engine::Delegate<int(Engine::ScriptBuffer)>;

// Both lookups come back empty, so an environment built on this loader gets no module text from
// it; the setup script has to manage with what the environment itself offers.
class NoModules : public Engine::IModuleLoader {
public:
    bool FileExists(const std::string&) override { return false; }
    std::optional<std::string> ReadFile(const std::string&, std::string&) override { return std::nullopt; }
};

/// The script's handler: it counts the payloads and their bytes.
Handler& ScriptHandler() {
    // Built on the first call and kept for later ones. With the script goals that call comes from
    // the first frame handled, which falls in the harness's warm-up run, so the cost of building
    // stays out of the samples.
    static auto env = [] {
        auto e = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
        e->Eval(
            "global.received = 0; global.bytes = 0;"
            "require('host').Quorvalin.Bench.Probe.receiver = p => { received++; bytes += p.byteLength; return 0; };",
            "setup");
        return e;
    }();
    return Probe::receiver;
}

/// Frames of `aPayload` bytes, `aCount` of them, as the server writes them.
std::vector<uint8_t> Stream(size_t aPayload, int aCount) {
    // A frame is a four-byte big-endian payload length, one zero byte, then the payload. The
    // length leaves out the five header bytes: a 64-byte payload gives 00 00 00 40 00 and 69 bytes
    // in all.
    std::vector<uint8_t> frame(5 + aPayload, 0x5A);
    const auto n = static_cast<uint32_t>(aPayload);
    frame[0] = uint8_t(n >> 24), frame[1] = uint8_t(n >> 16), frame[2] = uint8_t(n >> 8), frame[3] = uint8_t(n);
    frame[4] = 0;
    std::vector<uint8_t> stream;
    stream.reserve(frame.size() * static_cast<size_t>(aCount));
    for (int i = 0; i < aCount; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    return stream;
}

/// A loopback server that writes `aLead` to the one client it accepts, waits for Go, then writes
/// `aStream` and closes.
class Feeder {
public:
    // Port 0 lets the system pick a free port, which Port() reports. The lead is moved into the
    // thread, but aStream is captured by reference, so the caller's vector must stay unchanged
    // until the destructor has joined.
    Feeder(std::vector<uint8_t> aLead, const std::vector<uint8_t>& aStream)
        : mAcceptor(mIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        mThread = std::thread([this, lead = std::move(aLead), &aStream] {
            tcp::socket socket = mAcceptor.accept();
            if (!lead.empty()) asio::write(socket, asio::buffer(lead));
            {
                std::unique_lock guard(mLock);
                // The predicate makes a Go that comes before this wait count as well.
                mWake.wait(guard, [this] { return mGo; });
            }
            std::error_code ignored;
            asio::write(socket, asio::buffer(aStream), ignored);
            socket.shutdown(tcp::socket::shutdown_send, ignored);
            uint8_t sink[256];
            while (!ignored) socket.read_some(asio::buffer(sink), ignored);  // until the client closes
        });
    }
    // Go comes first because a thread still waiting for it would never end and the join would
    // hang. The join also waits for the client to close its socket, so clients must be closed
    // before their feeder is destroyed.
    ~Feeder() {
        Go();
        mThread.join();
    }
    int Port() const { return mAcceptor.local_endpoint().port(); }
    void Go() {
        std::lock_guard guard(mLock);
        mGo = true;
        mWake.notify_all();
    }

private:
    // Must stay above mAcceptor, which is constructed from it and has to be destroyed before it.
    asio::io_context mIo;
    tcp::acceptor mAcceptor;
    std::mutex mLock;
    std::condition_variable mWake;
    bool mGo = false;
    std::thread mThread;
};

// Counted in C++ for both handlers, so the receive loops can test for the end without calling into
// the script.
int gReceived = 0;
const Handler& CountingHandler(bool aScript) {
    static const Handler host = [](Engine::ScriptBuffer aPayload) {
        (void)aPayload;
        ++gReceived;
        return 0;
    };
    static Handler script;
    if (!aScript) return host;
    script = [](Engine::ScriptBuffer aPayload) {
        ++gReceived;
        return ScriptHandler()(std::move(aPayload));
    };
    return script;
}

/// Nanoseconds per frame for the host's connection to hand `aCount` frames to the handler. With
/// `aGrown` the incoming buffer first grows to 10 MB.
double HostReceive(size_t aPayload, int aCount, bool aScript, bool aGrown = false) {
    Framework::Log::OutputLevel(Framework::Log::LogLevel::Warn);  // the connection's lines stay off the table
    static std::vector<uint8_t> stream;
    stream = Stream(aPayload, aCount);
    // With aGrown the lead is a single frame of 10 MiB, sent before Go and thus before the clock
    // starts.
    Feeder feeder(aGrown ? Stream(10 * 1024 * 1024, 1) : std::vector<uint8_t>{}, stream);
    const Handler& handler = CountingHandler(aScript);
    auto conn = Framework::Net::NetConnection::Create(handler, false, nullptr, 1 << 30, 3000);
    bool connected = false;
    conn->ConnectTo("127.0.0.1", feeder.Port(), [&](bool aOk) { connected = aOk; });
    while (!connected) Engine::MainThread::Drain();
    gReceived = 0;
    if (aGrown) {
        while (gReceived < 1) conn->CheckPacket();
        // The lead went through the same handler, so its count is cleared or it would stand in for
        // one of the aCount timed frames.
        gReceived = 0;
    }
    // Wall time, started before Go, so the wait for the feeder's bytes counts on this side as it
    // does in BareReceive.
    const auto start = Clock::now();
    feeder.Go();
    while (gReceived < aCount) conn->CheckPacket();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    // Closing here ends the feeder's final read loop, which its destructor's join depends on.
    conn->Disconnect();
    Framework::Net::NetworkMgr::Instance().Remove(*conn);
    return ns / aCount;
}

/// The bare loop: read into a buffer, cut each frame, hand it to the handler.
double BareReceive(size_t aPayload, int aCount, bool aScript) {
    static std::vector<uint8_t> stream;
    stream = Stream(aPayload, aCount);
    Feeder feeder({}, stream);
    const Handler& handler = CountingHandler(aScript);
    asio::io_context io;
    // Declared after the feeder so that it is destroyed, and closed, before the feeder joins its
    // thread.
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(feeder.Port())));
    std::vector<uint8_t> buffer(1 << 20);
    size_t held = 0;
    gReceived = 0;
    const auto start = Clock::now();
    feeder.Go();
    while (gReceived < aCount) {
        // Leaves room for one whole frame behind the held bytes. Less than a frame is held at this
        // point, so with the goals' payloads the first 1 MiB is enough.
        if (buffer.size() - held < 5 + aPayload) buffer.resize(held + 5 + aPayload);
        std::error_code error;
        held += socket.read_some(asio::buffer(buffer.data() + held, buffer.size() - held), error);
        if (error) break;
        size_t at = 0;
        while (held - at >= 5) {
            const uint32_t n = (uint32_t(buffer[at]) << 24) | (uint32_t(buffer[at + 1]) << 16) |
                               (uint32_t(buffer[at + 2]) << 8) | buffer[at + 3];
            // The loop condition guarantees five bytes, so this subtraction cannot wrap. If 150
            // bytes of 64-byte frames are held, two frames (138 bytes) are cut; of the 12 left, 7
            // follow the header, fewer than 64, so they wait for the next read.
            if (held - at - 5 < n) break;
            handler(Engine::ScriptBuffer(std::vector<uint8_t>(buffer.begin() + at + 5, buffer.begin() + at + 5 + n)));
            at += 5 + n;
        }
        // The remainder moves to the front once per read, not once per frame; memmove because the
        // two ranges may overlap.
        std::memmove(buffer.data(), buffer.data() + at, held - at);
        held -= at;
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return ns / aCount;
}

}  // namespace

// The first two goals compare the connection with the bare loop. The third compares it with
// itself, with and without the large lead, and uses the C++ handler so that script time does not
// dilute the difference.
std::vector<Goal> NetGoals() {
    return {
        {"receive 64-byte frames to the script's handler", 3.0, [] { return HostReceive(64, 200000, true); },
         [] { return BareReceive(64, 200000, true); }},
        {"receive 64 KiB frames to the script's handler", 2.0, [] { return HostReceive(65536, 400, true); },
         [] { return BareReceive(65536, 400, true); }},
        {"cut 64-byte frames after the buffer grew to 10 MB", 1.5, [] { return HostReceive(64, 200000, false, true); },
         [] { return HostReceive(64, 200000, false); }},
    };
}

}  // namespace Quorvalin::Bench
