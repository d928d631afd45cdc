#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/core/JsIntegration.h"
#include "host/core/util/LcgRandom.h"
#include "host/net/BlockingQueue.h"
#include "host/net/Buffer.h"
#include "host/net/BufferStream.h"
#include "host/net/CertificateCollection.h"
#include "host/net/Packet.h"

namespace Quorvalin::Framework::Net {

/// One connection to the game server: frames out through a send task, frames in through a read
/// thread, payloads to the scripts once per frame (NetworkMgr's pump), a notice when it is lost.
///
/// Frames are as FrameCodec describes: the first data frame after each connect carries the digest,
/// and once the server has sent one scrambled frame every later data frame is scrambled. The host
/// never reconnects by itself.
///
/// Threads: every public operation belongs to the main thread, and every script callback runs
/// there. A pool worker connects; a pool task drains the send queue; a thread of the connection's
/// own reads and cuts frames. Workers of one attempt never touch a later attempt.
class NetConnection : public Engine::Object {
public:
    enum class EStatus : int32_t { Disconnected = 0, Connecting = 1, Connected = 2 };

    /// Initial size and growth step of the incoming buffer, in bytes.
    static constexpr int MinimumBufferSize = 1600;
    static constexpr int HEAD_LEN = 5;
    static constexpr int HASH_LEN = 16;

    /// Use Create: a connection made here is not registered.
    QV_NO_SCRIPT NetConnection(JsIntegration::ExternalNetResponseHandler aExternalNetHandler, bool aUseIpv6,
                               JsIntegration::ExternalNetPingPongHandler aPingPongHandler, int aMaxPackageNumOneFrame,
                               int aConnectTimeout);
    ~NetConnection() override;

    /// A disconnected connection, registered with NetworkMgr. `aMaxPackageNumOneFrame` payloads at
    /// most reach `aExternalNetHandler` per frame; a connect attempt gives up after
    /// `aConnectTimeout` milliseconds. IPv6 when `aUseIpv6`, else IPv4.
    static std::shared_ptr<NetConnection> Create(const JsIntegration::ExternalNetResponseHandler& aExternalNetHandler,
                                                 bool aUseIpv6,
                                                 const JsIntegration::ExternalNetPingPongHandler& aPingPongHandler,
                                                 int aMaxPackageNumOneFrame, int aConnectTimeout);

    /// Connects to `aHost` (a name or an address) and `aPort`; `aCallback` (may be null) gets the
    /// outcome on the main thread. Refused with false unless the status is Disconnected.
    void ConnectTo(const std::string& aHost, int aPort, const JsIntegration::ActionBool& aCallback);
    /// Frames and queues one payload; the caller's bytes stay as they were. Frames queued while
    /// disconnected go out after the next connect. Returns the queued frame (a handle for
    /// RecycleBuffer), or null (logged) for a null or empty payload. `aPriority` has no effect.
    std::shared_ptr<Buffer> Send(const std::optional<Engine::ScriptBuffer>& aPayload, bool aPriority);
    /// Queues a ping and notes the send time of the oldest unanswered one.
    std::shared_ptr<Buffer> Ping();
    /// Queues a pong.
    std::shared_ptr<Buffer> Pong();
    /// True only when the socket is connected and at least one received byte waits unread.
    bool CheckIsConnecting();
    /// Cancels a frame that Send, Ping or Pong returned and that is still queued: it is never
    /// written. A frame already written, or a handle given back before, is ignored.
    void RecycleBuffer(Buffer& aBuffer);
    /// Closes the connection without a loss notice; drops queued frames and undispatched packets.
    /// Also releases the socket of a connection that was lost.
    void Disconnect();
    /// Drops every queued frame.
    void ClearSendQueue();

    /// The EStatus value.
    QV_PROPERTY int Status() const { return mStatus.load(std::memory_order_acquire); }
    /// The last ping round trip in milliseconds; -1 before the first pong.
    QV_PROPERTY float PingValue() const { return mPingValue.load(std::memory_order_acquire); }
    /// Runs on the main thread, about 0.01 s after a loss.
    QV_PROPERTY JsIntegration::ActionVoid OnConnectLose() const { return mOnConnectLose; }
    QV_PROPERTY void OnConnectLose(const JsIntegration::ActionVoid& aAction) { mOnConnectLose = aAction; }

    /// Later connects go through TLS when `aTLSHostName` is not empty: the server's chain must be
    /// valid against the system's trust store (OpenSSL's default paths; SSL_CERT_FILE and
    /// SSL_CERT_DIR are honoured) and its certificate must match `aTLSHostName`. `aCertCollection`
    /// is offered when the server asks for a client certificate.
    QV_NO_SCRIPT void InitAuth(const std::string& aTLSHostName, const CertificateCollection& aCertCollection);
    /// Hands at most the per-frame limit of received packets to the handlers, in arrival order.
    QV_NO_SCRIPT void CheckPacket();
    /// Disconnect, then forget the handlers (environment reset).
    QV_NO_SCRIPT void Shutdown();
    /// Local address and port of the socket, or null without one.
    QV_NO_SCRIPT std::optional<std::string> LocalEndPoint() const;
    /// Local address of the socket, or null without one.
    QV_NO_SCRIPT std::optional<std::string> LocalAddress() const;
    /// Host and port of the last ConnectTo: "host:port".
    QV_NO_SCRIPT std::string HostAddr() const;

    /// Frames waiting for the send task.
    QV_NO_SCRIPT size_t QueuedFrames() const { return mSendQueue.Count(); }
    /// Packets received and not yet dispatched.
    QV_NO_SCRIPT size_t ReceivedPackets() const { return mReceivedPacketQueue.Count(); }
    /// Capacity of the incoming buffer.
    QV_NO_SCRIPT int IncomingCapacity() const { return mIncomingCapacity.load(std::memory_order_acquire); }

private:
    struct Link;
    friend struct Link;
    /// The socket of the current attempt; empty without one.
    struct LinkSlot {
        std::shared_ptr<Link> link;
    };

    bool SwapStatus(EStatus aTo, EStatus* aWas = nullptr);
    std::shared_ptr<Buffer> QueueControl(uint8_t aFlags);
    void EnsureSendLoop();
    void SendLoop();
    bool ConnectWorker(uint64_t aAttempt, const std::string& aHost, int aPort);
    void ConnectDone(uint64_t aAttempt, bool aResult, const JsIntegration::ActionBool& aCallback);
    void Connected(uint64_t aAttempt, const std::shared_ptr<Link>& aLink);
    void Started(uint64_t aAttempt, const std::shared_ptr<Link>& aLink);
    void ConnectLose(const std::string& aReason, uint64_t aAttempt);
    std::shared_ptr<Link> CurrentLink(uint64_t* aAttempt = nullptr) const;

    // What the read thread does with the bytes of one read; false ends the connection.
    bool CutFrames(uint64_t aAttempt);
    bool TakeDataFrame(uint8_t* aPayload, int aLength, uint8_t aFlags, std::string& aError);
    void ReadFailed(uint64_t aAttempt, const std::string& aMessage);
    void SetStreamInfo(const std::string& aInfo);
    std::string StreamInfo() const;

    std::atomic<int32_t> mStatus{0};
    std::atomic<int32_t> mSendLoopActive{0};
    std::atomic<int32_t> mReadLoopActive{0};
    int32_t mAddressFamily = 4;  // IP version of the TCP client: 4 or 6
    bool mUseTLS = false;
    std::optional<std::string> mTLSHomeName;
    CertificateCollection mX509CertificateCollection;
    std::string mStreamInfo;
    // The socket of the current attempt, and which attempt that is; a worker whose attempt is not
    // the current one leaves the connection alone.
    mutable std::mutex mClientLock;
    LinkSlot mClient;
    uint64_t mAttempt = 0;
    BlockingQueue<std::shared_ptr<Packet>> mReceivedPacketQueue;
    BlockingQueue<std::shared_ptr<Buffer>> mSendQueue;
    bool mHashProcess = false;
    uint64_t mDispatchEpoch = 0;          // main thread: moves when Disconnect drops what is being dispatched
    std::array<uint8_t, 8> mHashBytes{};  // the digest's salt
    std::optional<std::string> mHost;
    int mPort = 0;
    int mMaxPackageNumOneFrame = 0;
    int mConnectTimeout = 0;  // milliseconds
    Buffer mIncomingBuffer;   // read thread only
    std::atomic<int> mIncomingCapacity{MinimumBufferSize};
    std::atomic<int64_t> mLastSendPingTime{0};  // 100 ns ticks of the oldest unanswered ping; 0: none
    std::atomic<float> mPingValue{-1};
    LcgRandom mRecvRandom;  // read thread only
    LcgRandom mSendRandom;  // main thread only
    std::atomic<bool> mCheckData{false};
    BufferStream mInput;
    BufferStream mOutput;
    std::vector<std::shared_ptr<Packet>> mCutPackets;  // read thread: packets of one read
    std::vector<std::shared_ptr<Packet>> mDispatch;    // main thread: packets of one CheckPacket
    JsIntegration::ExternalNetResponseHandler NetHandler;
    JsIntegration::ExternalNetPingPongHandler PingPongHandler;
    JsIntegration::ActionVoid mOnConnectLose;
};

}  // namespace Quorvalin::Framework::Net
