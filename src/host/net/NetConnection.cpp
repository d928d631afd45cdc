/*
 * Runs one client connection to the game server, from connect through framed sending and receiving
 * to loss or close. ConnectTo hands a worker a new Link; ConnectDone then leads, through a TLS
 * handshake where one is set, to Started, which starts the read loop on the link's thread and the
 * send loop on a pool thread. Send and QueueControl fill mSendQueue for SendLoop, while CutFrames
 * fills mReceivedPacketQueue for CheckPacket, which calls the handlers. mAttempt, guarded with the
 * link by mClientLock, numbers the attempts, so that a late result from an old one is ignored.
 */
#include "host/net/NetConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "base/Dispatch.h"
#include "base/Error.h"
#include "base/Task.h"
#include "host/core/frame/Timer.h"
#include "host/core/log/Log.h"
#include "host/net/FrameCodec.h"
#include "host/net/NetworkMgr.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::Net {

namespace {

using tcp = asio::ip::tcp;

constexpr std::chrono::milliseconds kSendWait{500};
constexpr float kLossNoticeDelay = 0.01f;  // seconds of scaled frame time

/// Clock ticks of 100 ns on the engine's real-time clock.
int64_t NowTicks() { return std::llround(Engine::Time::ClockNow() * 1e7); }

const char* StatusName(int aStatus) {
    switch (aStatus) {
        case 0:
            return "Disconnected";
        case 1:
            return "Connecting";
        case 2:
            return "Connected";
        default:
            return "Unknown";
    }
}

std::string EndPointText(const tcp::endpoint& aEndPoint) {
    return aEndPoint.address().to_string() + ":" + std::to_string(aEndPoint.port());
}

/// The reason a TLS handshake failed: the certificate check's verdict when there is one, then the
/// transport's own text.
std::string HandshakeError(SSL* aSsl, const std::error_code& aError) {
    std::string text = aError.message();
    const long verdict = aSsl ? SSL_get_verify_result(aSsl) : X509_V_OK;
    if (verdict != X509_V_OK) text = std::string(X509_verify_cert_error_string(verdict)) + " (" + text + ")";
    return text;
}

}  // namespace

// ---- One attempt's socket and the thread that serves it ----

/// The socket of one connect attempt, with its event loop. The attempt's connect runs the loop on
/// the connecting worker; once connected, a thread of its own runs it: that thread is the read
/// thread. Every socket operation happens on whichever thread runs the loop, so the TLS stream is
/// never used from two threads at once. Close may be called from any other thread.
struct NetConnection::Link {
    // NotConnected means the connect ended without an error but left no usable socket, TimedOut
    // that the timer fired first, and Failed a resolve or connect error or a close.
    enum class Outcome { Connected, NotConnected, TimedOut, Failed };

    Link(NetConnection& aOwner, uint64_t aAttempt) : owner(aOwner), attempt(aAttempt) {}
    ~Link() { Close(); }

    /// Resolves and connects, at most `aTimeoutMs`; runs on the connecting worker.
    Outcome Connect(const std::string& aHost, int aPort, bool aIpv6, int aTimeoutMs,
                    std::vector<std::string>& aErrors) {
        {
            std::lock_guard guard(lock);
            // ConnectWorker publishes the link before it calls Connect, so a Disconnect can close
            // it in between. A close that comes after this check is posted to the loop and ends
            // the connect from there.
            if (closed) {
                aErrors.push_back("the connection was closed");
                return Outcome::Failed;
            }
        }
        const tcp protocol = aIpv6 ? tcp::v6() : tcp::v4();
        resolver.async_resolve(protocol, aHost, std::to_string(aPort),
                               [this](const std::error_code& aError, tcp::resolver::results_type aResults) {
                                   // Finish cancels the steps still pending, but their handlers
                                   // run all the same, so each one first checks whether the
                                   // outcome is settled.
                                   if (connectDone) return;
                                   if (aError) return Finish(Outcome::Failed, aError.message());
                                   asio::async_connect(
                                       socket, aResults,
                                       [this](const std::error_code& aConnectError, const tcp::endpoint&) {
                                           if (connectDone) return;
                                           if (aConnectError) return Finish(Outcome::Failed, aConnectError.message());
                                           Finish(socket.is_open() ? Outcome::Connected : Outcome::NotConnected, {});
                                       });
                               });
        timer.expires_after(std::chrono::milliseconds(std::max(0, aTimeoutMs)));
        timer.async_wait([this](const std::error_code& aError) {
            if (aError || connectDone) return;
            Finish(Outcome::TimedOut, {});
        });
        // No work guard exists yet, so run returns once Finish has ended the pending operations.
        // The restart is needed because a loop that ran dry stays stopped, and the later run on
        // the link's thread would return immediately.
        io.run();
        io.restart();
        aErrors = connectErrors;
        if (connectOutcome == Outcome::Connected) {
            std::error_code error;
            // An Abort that ran after the connect succeeded has closed the socket; the endpoint
            // lookup then fails and turns the outcome into NotConnected.
            const auto remote = socket.remote_endpoint(error);
            const auto local = socket.local_endpoint(error);
            if (error) {
                aErrors.push_back(error.message());
                return Outcome::NotConnected;
            }
            std::lock_guard guard(lock);
            remoteText = EndPointText(remote);
            localAddress = local.address().to_string();
            localText = EndPointText(local);
            handle = socket.native_handle();
            socket.set_option(tcp::no_delay(true), error);
            // Set last, because CheckIsConnecting reads handle without the lock once it sees open.
            open = true;
        }
        return connectOutcome;
    }

    // Settles the connect: records the outcome, then cancels the timer and the resolver so that
    // run can return. An outcome other than Connected also closes the socket, which ends a connect
    // still pending on it.
    void Finish(Outcome aOutcome, const std::string& aError) {
        connectDone = true;
        connectOutcome = aOutcome;
        if (!aError.empty()) connectErrors.push_back(aError);
        std::error_code ignored;
        timer.cancel();
        resolver.cancel();
        if (aOutcome != Outcome::Connected) socket.close(ignored);
    }

    /// Starts the link's own thread; false once closed.
    bool Run() {
        std::lock_guard guard(lock);
        if (closed) return false;
        if (thread.joinable()) return true;
        // Keeps run from returning while no operation is pending, such as between the connect and
        // the first read. Abort drops it.
        work.emplace(io.get_executor());
        thread = std::thread([this] { io.run(); });
        return true;
    }

    /// Runs `aWork` on the link's thread; false once closed or before Run.
    bool Post(std::function<void()> aWork) {
        std::lock_guard guard(lock);
        // This is checked under the same lock in which Close sets closed, so accepted work has a
        // thread to run it. Write relies on that to get its answer.
        if (closed || !thread.joinable()) return false;
        asio::post(io, std::move(aWork));
        return true;
    }

    /// Closes the socket, ends a connect under way and joins the link's thread. Idempotent.
    void Close() {
        std::thread serving;
        {
            std::lock_guard guard(lock);
            if (!closed) {
                closed = true;
                open = false;
                // The socket belongs to whichever thread runs the loop, so the closing is posted
                // there instead of done here.
                asio::post(io, [this] { Abort(); });
            }
            // Moving the thread out under the lock lets one caller alone join it; a second Close
            // finds nothing and returns without waiting. The join itself comes after the lock is
            // released, so Post and Describe elsewhere are not held up.
            serving = std::move(thread);
        }
        if (!serving.joinable()) return;
        if (serving.get_id() == std::this_thread::get_id()) {
            serving.detach();
        } else {
            serving.join();
        }
    }

    // Runs on the loop. Closing the socket makes pending reads and writes complete with an error,
    // and dropping the work guard then lets run return; without that the join in Close would wait
    // forever.
    void Abort() {
        if (!connectDone) Finish(Outcome::Failed, "the connection was closed");
        aborted = true;
        std::error_code ignored;
        timer.cancel();
        resolver.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        work.reset();
    }

    /// Writes the bytes whole, from the send task; blocks until they are written or writing failed.
    std::error_code Write(const uint8_t* aBytes, size_t aCount) {
        std::promise<std::error_code> written;
        auto result = written.get_future();
        // The caller's bytes and the promise are captured by address, which holds only because
        // this call blocks until the promise is set. It must not be called on the link's thread,
        // which would then wait for itself.
        const bool queued = Post([this, aBytes, aCount, &written] {
            auto done = [&written](const std::error_code& aError, size_t) { written.set_value(aError); };
            if (aborted) return written.set_value(asio::error::not_connected);
            if (tls) {
                asio::async_write(*tls, asio::buffer(aBytes, aCount), done);
            } else {
                asio::async_write(socket, asio::buffer(aBytes, aCount), done);
            }
        });
        if (!queued) return asio::error::not_connected;
        return result.get();
    }

    /// Starts the TLS handshake on the link's thread; `aDone` gets an empty text on success or the
    /// reason it failed, on that thread.
    void StartTls(const std::string& aHostName, const CertificateCollection& aCertificates,
                  std::function<void(const std::string&)> aDone) {
        const bool queued = Post([this, aHostName, aCertificates, aDone] {
            try {
                tlsContext = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
                // The server's chain is checked against OpenSSL's default certificate locations,
                // and verify_peer makes the handshake fail when that check does.
                tlsContext->set_default_verify_paths();
                tlsContext->set_verify_mode(asio::ssl::verify_peer);
                if (!aCertificates.Empty()) {
                    tlsContext->use_certificate_chain(asio::buffer(aCertificates.CertificatePem));
                    tlsContext->use_private_key(asio::buffer(aCertificates.PrivateKeyPem), asio::ssl::context::pem);
                }
                tls = std::make_unique<asio::ssl::stream<tcp::socket&>>(socket, *tlsContext);
                SSL* ssl = tls->native_handle();
                std::error_code notAddress;
                asio::ip::make_address(aHostName, notAddress);
                X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
                // A host that does not parse as an address is a name: it is sent to the server as
                // SNI and matched against the names in its certificate. An address is matched
                // against the certificate's IP entries, with no SNI.
                if (notAddress) {
                    SSL_set_tlsext_host_name(ssl, aHostName.c_str());
                    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
                    if (!X509_VERIFY_PARAM_set1_host(param, aHostName.c_str(), aHostName.size()))
                        throw Engine::Error("host name cannot be checked: " + aHostName);
                } else if (!X509_VERIFY_PARAM_set1_ip_asc(param, aHostName.c_str())) {
                    throw Engine::Error("address cannot be checked: " + aHostName);
                }
                tls->async_handshake(asio::ssl::stream_base::client, [this, aDone](const std::error_code& aError) {
                    aDone(aError ? HandshakeError(tls->native_handle(), aError) : std::string());
                });
            } catch (const std::exception& e) {
                aDone(e.what());
            }
        });
        // Here aDone runs on the caller's thread, as the link takes no more work. The caller must
        // therefore not hold mClientLock, which ConnectLose takes.
        if (!queued) aDone("the connection was closed");
    }

    /// The read loop, on the link's thread.
    void StartRead() {
        // Bytes left over from an earlier connection must not be read as the start of a frame on
        // this one.
        owner.mIncomingBuffer.Size = 0;
        ReadNext();
    }

    void ReadNext() {
        Buffer& in = owner.mIncomingBuffer;
        // The read appends behind a kept partial frame. FreeSpace must be above 0, since a read
        // into no space ends with a count of 0, which OnRead takes for a loss; CutFrames makes
        // room for the whole of a partial frame before the next read.
        auto space = asio::buffer(in.Bytes.data() + in.Size, static_cast<size_t>(in.FreeSpace()));
        auto done = [this](const std::error_code& aError, size_t aCount) { OnRead(aError, aCount); };
        if (tls) {
            tls->async_read_some(space, done);
        } else {
            socket.async_read_some(space, done);
        }
    }

    void OnRead(const std::error_code& aError, size_t aCount) {
        if (aError || aCount == 0) {
            const bool closedByPeer = aError == asio::error::eof || aError == asio::ssl::error::stream_truncated;
            owner.ReadFailed(attempt, closedByPeer ? std::string() : aError.message());
            return;
        }
        owner.mIncomingBuffer.Size += static_cast<int>(aCount);
        // The connection went down while this read was pending. The flag is cleared last, after
        // the buffer is reset, because the next connection's read loop may start as soon as it is
        // 0.
        if (owner.Status() != static_cast<int>(EStatus::Connected) || aborted) {
            owner.mIncomingBuffer.Size = 0;
            owner.mReadLoopActive.store(0, std::memory_order_release);
            return;
        }
        if (owner.CutFrames(attempt)) ReadNext();
    }

    std::string Describe(const std::string& aPrefix) const {
        std::lock_guard guard(lock);
        return aPrefix + remoteText + " client:" + localText;
    }

    NetConnection& owner;
    const uint64_t attempt;

    // Declared ahead of the resolver, socket and timer built on it, so it is destroyed after them.
    // In the same way the TLS context outlives the stream that uses it.
    asio::io_context io;
    tcp::resolver resolver{io};
    tcp::socket socket{io};
    asio::steady_timer timer{io};
    std::unique_ptr<asio::ssl::context> tlsContext;
    std::unique_ptr<asio::ssl::stream<tcp::socket&>> tls;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;

    // The loop's own state: touched only by the thread that runs it.
    bool connectDone = false;
    Outcome connectOutcome = Outcome::Failed;
    std::vector<std::string> connectErrors;
    bool aborted = false;

    // Guarded by lock.
    mutable std::mutex lock;
    bool closed = false;
    std::thread thread;
    std::string remoteText;
    std::string localText;
    std::string localAddress;

    std::atomic<bool> open{false};     // connected and not yet closed
    std::atomic<bool> started{false};  // connected, and through the handshake on the TLS path
    int handle = -1;                   // the socket's descriptor once connected, for a look without reading
};

// ---- Life ----

NetConnection::NetConnection(JsIntegration::ExternalNetResponseHandler aExternalNetHandler, bool aUseIpv6,
                             JsIntegration::ExternalNetPingPongHandler aPingPongHandler, int aMaxPackageNumOneFrame,
                             int aConnectTimeout)
    : mAddressFamily(aUseIpv6 ? 6 : 4),
      mHashBytes(FrameCodec::Salt()),
      mMaxPackageNumOneFrame(aMaxPackageNumOneFrame),
      mConnectTimeout(aConnectTimeout),
      NetHandler(std::move(aExternalNetHandler)),
      PingPongHandler(std::move(aPingPongHandler)) {
    Log::Assert(static_cast<bool>(NetHandler), "trying to create connection without handler");
}

NetConnection::~NetConnection() {
    std::shared_ptr<Link> link;
    {
        std::lock_guard guard(mClientLock);
        link = std::move(mClient.link);
    }
    // Closed without mClientLock held: Close joins the link's thread, which may itself be waiting
    // for that lock in ConnectLose.
    if (link) link->Close();
    mSendQueue.Wake();
}

std::shared_ptr<NetConnection> NetConnection::Create(
    const JsIntegration::ExternalNetResponseHandler& aExternalNetHandler, bool aUseIpv6,
    const JsIntegration::ExternalNetPingPongHandler& aPingPongHandler, int aMaxPackageNumOneFrame,
    int aConnectTimeout) {
    // Shared ownership is required, since ConnectTo, Connected and EnsureSendLoop call
    // shared_from_this.
    auto conn = std::make_shared<NetConnection>(aExternalNetHandler, aUseIpv6, aPingPongHandler, aMaxPackageNumOneFrame,
                                                aConnectTimeout);
    NetworkMgr::Instance().Add(*conn);
    return conn;
}

void NetConnection::InitAuth(const std::string& aTLSHostName, const CertificateCollection& aCertCollection) {
    mUseTLS = !aTLSHostName.empty();
    mTLSHomeName = aTLSHostName;
    mX509CertificateCollection = aCertCollection;
}

std::shared_ptr<NetConnection::Link> NetConnection::CurrentLink(uint64_t* aAttempt) const {
    std::lock_guard guard(mClientLock);
    if (aAttempt) *aAttempt = mAttempt;
    return mClient.link;
}

void NetConnection::SetStreamInfo(const std::string& aInfo) {
    std::lock_guard guard(mClientLock);
    mStreamInfo = aInfo;
}

std::string NetConnection::StreamInfo() const {
    std::lock_guard guard(mClientLock);
    return mStreamInfo;
}

// ---- Connect ----

void NetConnection::ConnectTo(const std::string& aHost, int aPort, const JsIntegration::ActionBool& aCallback) {
    const int status = Status();
    if (status != static_cast<int>(EStatus::Disconnected)) {
        Log::Warn("Current connection is not disconnected, current mStatus is {0}", StatusName(status));
        if (aCallback) aCallback(false);
        return;
    }
    mHashProcess = true;
    mHost = aHost;
    mPort = aPort;
    uint64_t attempt = 0;
    bool alreadyConnecting = false;
    {
        // The status and the attempt number change in one locked step. Of two callers that both
        // passed the check above, one finds Connecting already set and is refused.
        std::lock_guard guard(mClientLock);
        alreadyConnecting =
            mStatus.exchange(static_cast<int>(EStatus::Connecting)) == static_cast<int>(EStatus::Connecting);
        if (!alreadyConnecting) attempt = ++mAttempt;
    }
    auto self = std::static_pointer_cast<NetConnection>(shared_from_this());
    if (alreadyConnecting) {
        Log::Warn("already connecting");
        Engine::MainThread::Post([aCallback] {
            if (aCallback) aCallback(false);
        });
        return;
    }
    Engine::Task<bool>::Run([self, attempt, aHost, aPort] {
        return self->ConnectWorker(attempt, aHost, aPort);
    }).Then([self, attempt, aCallback](const Engine::Task<bool>& aTask) {
        bool result = false;
        if (aTask.IsFaulted()) {
            try {
                std::rethrow_exception(aTask.Exception());
            } catch (const std::exception& e) {
                Log::Warn(e.what());
            } catch (...) {
                Log::Warn("connect failed");
            }
        } else {
            result = aTask.Result();
        }
        self->ConnectDone(attempt, result, aCallback);
    });
}

bool NetConnection::ConnectWorker(uint64_t aAttempt, const std::string& aHost, int aPort) {
    if (Status() != static_cast<int>(EStatus::Connecting)) {
        Log::Warn("not connecting");
        return false;
    }
    auto link = std::make_shared<Link>(*this, aAttempt);
    std::shared_ptr<Link> previous;
    {
        std::lock_guard guard(mClientLock);
        // A superseded worker must not replace the link of a newer attempt.
        if (aAttempt != mAttempt) return false;
        previous = std::exchange(mClient.link, link);
    }
    if (previous) previous->Close();

    std::vector<std::string> errors;
    switch (link->Connect(aHost, aPort, mAddressFamily == 6, mConnectTimeout, errors)) {
        case Link::Outcome::Connected:
            Log::Info("connect server, host:{0}, port:{1}", aHost, aPort);
            return true;
        case Link::Outcome::NotConnected:
            Log::Warn("ConnectAsync done. but mClient.Connected = false");
            return false;
        case Link::Outcome::TimedOut:
            Log::Warn("ConnectAsync failed");
            return false;
        case Link::Outcome::Failed:
            for (const auto& error : errors) Log::Warn(error);
            return false;
    }
    return false;
}

void NetConnection::ConnectDone(uint64_t aAttempt, bool aResult, const JsIntegration::ActionBool& aCallback) {
    std::shared_ptr<Link> link;
    bool current = false;
    {
        std::lock_guard guard(mClientLock);
        // Suppose attempt 1 is still connecting when Disconnect raises mAttempt to 2. The result
        // of attempt 1 then no longer counts: the status is left untouched, and the callback gets
        // false.
        current = aAttempt == mAttempt && mClient.link;
        if (current) {
            link = mClient.link;
            mStatus.exchange(static_cast<int>(aResult ? EStatus::Connected : EStatus::Disconnected));
        }
    }
    const bool result = current && aResult;
    // On the TLS path the callback gets true while the handshake may still be running; if that
    // fails, the loss is reported through ConnectLose.
    if (result) Connected(aAttempt, link);
    if (aCallback) aCallback(result);
}

void NetConnection::Connected(uint64_t aAttempt, const std::shared_ptr<Link>& aLink) {
    if (!mUseTLS) {
        SetStreamInfo(aLink->Describe("remote:"));
        Started(aAttempt, aLink);
        return;
    }
    SetStreamInfo(aLink->Describe("tls. remote:"));
    if (!aLink->Run()) return;
    std::weak_ptr<NetConnection> weak = std::static_pointer_cast<NetConnection>(shared_from_this());
    // The handshake ends on the link's thread, which must not hold the connection: the started
    // step goes to the main thread.
    aLink->StartTls(*mTLSHomeName, mX509CertificateCollection, [this, weak, aAttempt](const std::string& aError) {
        if (!aError.empty()) {
            Log::Warn("OnAuth failed: {0}", aError);
            ConnectLose(aError, aAttempt);
            return;
        }
        Engine::MainThread::Post([weak, aAttempt] {
            if (auto self = weak.lock())
                if (auto link = self->CurrentLink()) self->Started(aAttempt, link);
        });
    });
}

void NetConnection::Started(uint64_t aAttempt, const std::shared_ptr<Link>& aLink) {
    {
        std::lock_guard guard(mClientLock);
        if (aAttempt != mAttempt || mClient.link != aLink) return;
    }
    Log::Info("OnConnected {0} connected:{1} sendQueueSize:{2}", StreamInfo(), aLink->open.load(),
              static_cast<int>(mSendQueue.Count()));
    if (!aLink->Run()) return;
    // Must be set before EnsureSendLoop, which starts nothing without it. Frames queued before the
    // connection was up go out from here.
    aLink->started = true;
    // The exchange keeps it to one read loop, since every link reads into the same
    // mIncomingBuffer. If the link was closed meanwhile, the flag is given back.
    if (mReadLoopActive.exchange(1) == 0 && !aLink->Post([aLink] { aLink->StartRead(); })) mReadLoopActive.store(0);
    EnsureSendLoop();
}

// ---- Sending ----

std::shared_ptr<Buffer> NetConnection::Send(const std::optional<Engine::ScriptBuffer>& aPayload, bool) {
    const size_t limit = static_cast<size_t>(INT32_MAX) - HEAD_LEN - HASH_LEN;
    if (!aPayload || aPayload->Bytes().empty() || aPayload->Bytes().size() > limit) {
        Log::Fatal("invalid payload");
        return nullptr;
    }
    const auto& payload = aPayload->Bytes();
    auto buffer = NetworkMgr::BufferObjectPool().New();
    if (!buffer) {
        Log::Fatal("invalid outcomingBuffer");
        return nullptr;
    }
    const bool digest = mHashProcess;
    const int length = static_cast<int>(payload.size());
    // With a digest, a payload of 100 bytes starts at 21 and the frame is 121 bytes long; without
    // one it starts at 5. The length field holds 100 either way.
    const int head = HEAD_LEN + (digest ? HASH_LEN : 0);
    buffer->Size = 0;
    buffer->ExpandTo(head + length);
    buffer->WriteInt(length);
    int seed = 0;
    std::array<uint8_t, 8> key{};
    // Scrambling starts once CutFrames has seen a received frame with a seed; until then seed 0
    // marks the payload as plain.
    if (mCheckData.load(std::memory_order_acquire)) {
        // The seed lies in 1 to 15, as 0 means unscrambled. A draw of 31 gives 31 % 15 + 1 = 2,
        // and with the digest flag the flags byte becomes 0x21.
        seed = static_cast<int>(mSendRandom.Next() % 15) + 1;
        key = FrameCodec::Key(mSendRandom, seed);
    }
    buffer->WriteByte(static_cast<uint8_t>((digest ? FrameCodec::FlagDigest : 0) | (seed << 4)));
    // The payload is scrambled in the frame, never in the caller's array.
    uint8_t* body = buffer->Bytes.data() + head;
    std::memcpy(body, payload.data(), payload.size());
    if (seed) FrameCodec::Scramble(body, payload.size(), key);
    if (digest) {
        // The digest covers the payload as it travels, so it is taken after scrambling.
        const auto hash = FrameCodec::Digest(mHashBytes, body, payload.size());
        std::memcpy(buffer->Bytes.data() + HEAD_LEN, hash.data(), HASH_LEN);
        mHashProcess = false;
    }
    buffer->Size = head + length;
    // Marked before it is queued, because SendLoop may claim the buffer the moment it is added.
    buffer->MarkQueued();
    mSendQueue.Add(buffer);
    EnsureSendLoop();
    return buffer;
}

// Builds a frame that is the bare 5-byte header with length 0. It leaves mHashProcess alone, so
// the digest still goes with the first data frame.
std::shared_ptr<Buffer> NetConnection::QueueControl(uint8_t aFlags) {
    auto buffer = NetworkMgr::BufferObjectPool().New();
    if (!buffer) {
        Log::Fatal("invalid outcomingBuffer");
        return nullptr;
    }
    buffer->Size = 0;
    buffer->ExpandTo(HEAD_LEN);
    buffer->WriteInt(0);
    buffer->WriteByte(aFlags);
    buffer->MarkQueued();
    mSendQueue.Add(buffer);
    EnsureSendLoop();
    return buffer;
}

std::shared_ptr<Buffer> NetConnection::Ping() {
    int64_t none = 0;
    // Only the first ping awaiting an answer sets the time; later ones keep it, and the next pong
    // resets it to 0.
    mLastSendPingTime.compare_exchange_strong(none, NowTicks());
    return QueueControl(FrameCodec::FlagPing);
}

std::shared_ptr<Buffer> NetConnection::Pong() { return QueueControl(FrameCodec::FlagPong); }

void NetConnection::EnsureSendLoop() {
    if (Status() != static_cast<int>(EStatus::Connected)) return;
    const auto link = CurrentLink();
    if (!link || !link->started.load()) return;
    // The flag admits one send loop at a time, which keeps the frames in order. A refused submit
    // gives the flag back.
    if (mSendLoopActive.exchange(1) != 0) return;
    auto self = std::static_pointer_cast<NetConnection>(shared_from_this());
    if (!Engine::ThreadPool::Shared().Submit([self] { self->SendLoop(); })) mSendLoopActive.store(0);
}

void NetConnection::SendLoop() {
    const auto connected = [this] { return Status() == static_cast<int>(EStatus::Connected); };
    while (connected()) {
        std::shared_ptr<Buffer> buffer;
        if (!mSendQueue.TryTake(buffer, kSendWait)) {
            mSendLoopActive.store(0);
            // A Send that queued its frame just before the flag was cleared saw a loop still
            // active and started none. The second look catches that frame, and the exchange makes
            // this loop give way if another has started since.
            if (mSendQueue.Count() > 0 && connected() && mSendLoopActive.exchange(1) == 0) continue;
            return;
        }
        if (!buffer->Claim()) continue;  // cancelled by RecycleBuffer: it is in the pool already
        uint64_t attempt = 0;
        const auto link = CurrentLink(&attempt);
        if (link && !link->started.load()) {
            // A newer attempt is still in its handshake: its started step runs the queue.
            buffer->MarkQueued();
            mSendQueue.AddFront(std::move(buffer));
            mSendLoopActive.store(0);
            return;
        }
        const std::error_code error =
            link ? link->Write(buffer->Bytes.data(), static_cast<size_t>(buffer->Size)) : asio::error::not_connected;
        if (!error) {
            NetworkMgr::RestoreBuffer(std::move(buffer));
            continue;
        }
        uint64_t now = 0;
        CurrentLink(&now);
        if (now != attempt || !connected()) {
            // Taken while a newer attempt began: the frame goes to that one, first in line.
            buffer->MarkQueued();
            mSendQueue.AddFront(std::move(buffer));
            continue;
        }
        Log::Info("send failed. strem:" + StreamInfo());
        NetworkMgr::RestoreBuffer(std::move(buffer));
        // Cleared before ConnectLose, so that a reconnect set off by the loss can start a new
        // loop.
        mSendLoopActive.store(0);
        ConnectLose("packet send failed:\n" + error.message(), attempt);
        return;
    }
    mSendLoopActive.store(0);
}

// Cancel fails for a frame that SendLoop has already claimed; the loop returns that one to the
// pool itself, so the two do not both do it.
void NetConnection::ClearSendQueue() {
    auto queued = mSendQueue.TakeAll();
    Log::Info("ClearSendQueue. has {0} in queue", static_cast<int>(queued.size()));
    for (auto& buffer : queued)
        if (buffer->Cancel()) NetworkMgr::RestoreBuffer(std::move(buffer));
}

// A frame already claimed is left to SendLoop. A cancelled one is not taken out of mSendQueue
// here; the loop drops it when Claim fails.
void NetConnection::RecycleBuffer(Buffer& aBuffer) {
    if (aBuffer.Cancel()) NetworkMgr::RestoreBuffer(std::static_pointer_cast<Buffer>(aBuffer.shared_from_this()));
}

// ---- Receiving (the link's thread) ----

bool NetConnection::CutFrames(uint64_t aAttempt) {
    Buffer& in = mIncomingBuffer;
    const uint8_t* const data = in.Bytes.data();
    const int held = in.Size;
    int at = 0;
    std::string error;
    bool ok = true;
    // More than 4 bytes means a whole header is held. With 250 bytes of frames of length 100,
    // those at 0 and 105 are cut, and the 40 bytes from 210 on stay as a partial frame.
    while (held - at > 4) {
        const uint8_t flags = data[at + 4];
        if ((flags >> 4) && !mCheckData.load(std::memory_order_relaxed))
            mCheckData.store(true, std::memory_order_release);
        if (flags & (FrameCodec::FlagPing | FrameCodec::FlagPong)) {
            auto packet = NetworkMgr::PacketObjectPool().New();
            packet->IsPing = (flags & FrameCodec::FlagPing) != 0;
            packet->IsPong = (flags & FrameCodec::FlagPong) != 0;
            at += HEAD_LEN;
            if (packet->IsPong) {
                const int64_t sent = mLastSendPingTime.exchange(0);
                // Ticks of 100 ns divided by 10000 give milliseconds: 300000 ticks are 30 ms. A
                // pong without a recorded ping leaves the value alone.
                if (sent > 0) mPingValue.store(static_cast<float>(NowTicks() - sent) / 10000.0f);
            }
            mCutPackets.push_back(std::move(packet));
            continue;
        }
        const int32_t length = FrameCodec::ReadLength(data + at);
        if (length < 0 || length > FrameCodec::MaxFrameLength) {
            error =
                "frame length " + std::to_string(length) + " outside 0.." + std::to_string(FrameCodec::MaxFrameLength);
            ok = false;
            break;
        }
        if (held - at - HEAD_LEN < length) {
            // A partial frame: keep it at the front and make room for the whole of it.
            in.Consume(at);
            // The kept bytes now start at 0, so the Consume after the loop must not run again. The
            // pointer in data may be stale once ExpandTo has run, which is why the loop ends here.
            at = 0;
            if (in.Capcity() < length + HEAD_LEN) {
                in.ExpandTo((length + 1604) / MinimumBufferSize * MinimumBufferSize);
                mIncomingCapacity.store(in.Capcity(), std::memory_order_release);
            }
            break;
        }
        if (!TakeDataFrame(in.Bytes.data() + at + HEAD_LEN, length, flags, error)) {
            ok = false;
            break;
        }
        at += HEAD_LEN + length;
    }
    // Frames cut before a bad one are still delivered, in order of arrival with the pings and
    // pongs among them.
    mReceivedPacketQueue.AddAll(mCutPackets);
    if (!ok) {
        in.Size = 0;
        mReadLoopActive.store(0, std::memory_order_release);
        ConnectLose("check buffer failed: " + error, aAttempt);
        return false;
    }
    if (at) in.Consume(at);
    return true;
}

bool NetConnection::TakeDataFrame(uint8_t* aPayload, int aLength, uint8_t aFlags, std::string& aError) {
    const int seed = aFlags >> 4;
    // Unscrambling comes before inflating and works in place in mIncomingBuffer. Receiving has a
    // generator of its own, since Key changes the generator's state and Send does not run on the
    // link's thread.
    if (seed) FrameCodec::Scramble(aPayload, static_cast<size_t>(aLength), FrameCodec::Key(mRecvRandom, seed));
    auto packet = NetworkMgr::PacketObjectPool().New();
    if (aFlags & FrameCodec::FlagCompressed) {
        if (!FrameCodec::Inflate(aPayload, static_cast<size_t>(aLength), mInput, mOutput,
                                 static_cast<size_t>(FrameCodec::MaxFrameLength), aError)) {
            NetworkMgr::PacketObjectPool().Restore(std::move(packet));
            return false;
        }
        // The output array is reused by the next compressed frame, so the packet takes a copy. An
        // empty result may find no array at all.
        const auto& inflated = mOutput.GetBuffer();
        packet->CopyFrom(inflated ? inflated->data() : nullptr, static_cast<size_t>(mOutput.Length()));
    } else {
        packet->CopyFrom(aPayload, static_cast<size_t>(aLength));
    }
    mCutPackets.push_back(std::move(packet));
    return true;
}

void NetConnection::ReadFailed(uint64_t aAttempt, const std::string& aMessage) {
    Log::Info(" read failed. stream:{0} {1}", StreamInfo(), mIncomingBuffer.Size);
    mIncomingBuffer.Size = 0;
    mReadLoopActive.store(0, std::memory_order_release);
    ConnectLose("read failed: " + aMessage, aAttempt);
}

// ---- Loss, dispatch, closing ----

void NetConnection::ConnectLose(const std::string& aReason, uint64_t aAttempt) {
    int was = 0;
    {
        std::lock_guard guard(mClientLock);
        // The exchange lets one report through: when a read and a write both fail on the same
        // attempt, the second finds Disconnected and returns. A report from an older attempt ends
        // the same way. The link is not closed here; the next ConnectWorker, Disconnect or the
        // destructor does that.
        was = aAttempt == mAttempt ? mStatus.exchange(static_cast<int>(EStatus::Disconnected))
                                   : static_cast<int>(EStatus::Disconnected);
    }
    if (was == static_cast<int>(EStatus::Disconnected)) {
        Log::Info("already disconnected");
        return;
    }
    Log::Info("ConnectLose: " + aReason);
    mSendQueue.Wake();
    std::weak_ptr<Engine::Object> weak = weak_from_this();
    // The weak pointer lets the connection be destroyed before the timer fires. The handler is
    // looked up only then, since Shutdown may have cleared it.
    Timer::Execute(
        [weak] {
            auto self = std::static_pointer_cast<NetConnection>(weak.lock());
            if (self && self->mOnConnectLose) self->mOnConnectLose();
        },
        kLossNoticeDelay, 1, false, 1);
}

void NetConnection::CheckPacket() {
    // The list is a member reused by each call, so a handler must not call CheckPacket itself.
    mDispatch.clear();
    // Packets over the cap wait for the next call. A negative cap counts as 0, where a plain cast
    // to size_t would make it huge.
    mReceivedPacketQueue.TakeUpTo(mDispatch, static_cast<size_t>(std::max(0, mMaxPackageNumOneFrame)));
    const uint64_t epoch = mDispatchEpoch;
    std::exception_ptr failure;
    for (auto& packet : mDispatch) {
        // A handler that disconnects drops what this pass had not yet handed on.
        if (mDispatchEpoch == epoch) {
            try {
                if (packet->IsPing || packet->IsPong) {
                    if (PingPongHandler) PingPongHandler(packet->IsPing);
                } else if (NetHandler) {
                    // Passes on the first Length bytes only, as a copy, because the packet goes
                    // back to the pool right after.
                    NetHandler(Engine::ScriptBuffer(
                        std::vector<uint8_t>(packet->Payload.begin(), packet->Payload.begin() + packet->Length)));
                }
            } catch (...) {
                // The rest of the pass is still handed on; the first failure is reported after it.
                if (!failure) failure = std::current_exception();
            }
        }
        NetworkMgr::PacketObjectPool().Restore(std::move(packet));
    }
    mDispatch.clear();
    if (failure) std::rethrow_exception(failure);
}

void NetConnection::Disconnect() {
    std::shared_ptr<Link> link;
    int was = 0;
    {
        std::lock_guard guard(mClientLock);
        // Raising the number makes the late results of a running attempt stale: ConnectDone,
        // Started and ConnectLose ignore them.
        ++mAttempt;
        was = mStatus.exchange(static_cast<int>(EStatus::Disconnected));
        link = std::move(mClient.link);
    }
    const bool wasUp = was != static_cast<int>(EStatus::Disconnected);
    if (wasUp) Log::Info("Disconnect from client");
    if (link) link->Close();
    mSendQueue.Wake();
    // When the connection was already down, both queues are kept: CheckPacket can still hand on
    // what arrived, and unsent frames wait for the next connect.
    if (!wasUp) return;
    ClearSendQueue();
    for (auto& packet : mReceivedPacketQueue.TakeAll()) NetworkMgr::PacketObjectPool().Restore(std::move(packet));
    ++mDispatchEpoch;
}

void NetConnection::Shutdown() {
    Disconnect();
    NetHandler = nullptr;
    mOnConnectLose = nullptr;
    PingPongHandler = nullptr;
}

// Returns true only when a byte is waiting unread on the open socket. An idle connection gives
// false, as does one the peer has closed with nothing left to read.
bool NetConnection::CheckIsConnecting() {
    const auto link = CurrentLink();
    if (!link || !link->open.load()) return false;
    pollfd look{link->handle, POLLIN, 0};
    const int ready = ::poll(&look, 1, 0);
    if (ready < 0) {
        Log::Info(std::string("exception:") + std::strerror(errno));
        return false;
    }
    if (ready == 0 || !(look.revents & POLLIN)) return false;
    uint8_t byte = 0;
    // Peeking leaves the byte for the read loop. That loop may also take it between the poll and
    // this call, so finding nothing is not logged as an error.
    const ssize_t n = ::recv(link->handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Log::Info(std::string("exception:") + std::strerror(errno));
    return n > 0;
}

std::optional<std::string> NetConnection::LocalEndPoint() const {
    const auto link = CurrentLink();
    if (!link || !link->open.load()) return std::nullopt;
    std::lock_guard guard(link->lock);
    return link->localText;
}

std::optional<std::string> NetConnection::LocalAddress() const {
    const auto link = CurrentLink();
    if (!link || !link->open.load()) return std::nullopt;
    std::lock_guard guard(link->lock);
    return link->localAddress;
}

std::string NetConnection::HostAddr() const { return mHost.value_or("") + ":" + std::to_string(mPort); }

}  // namespace Quorvalin::Framework::Net
