#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/core/util/ObjectPool.h"
#include "host/core/util/Singleton.h"
#include "host/net/Buffer.h"
#include "host/net/Packet.h"

namespace Quorvalin::Framework::Net {

class NetConnection;

/// The registry of game-server connections, the pools of frames and packets they share, and the
/// per-frame pump that hands each connection's received packets to the scripts.
///
/// The list and Loop belong to the main thread; the pools serve any thread.
class NetworkMgr : public Singleton<NetworkMgr> {
public:
    /// Appends `conn`; a connection added twice is pumped twice.
    void Add(NetConnection& conn);
    /// Removes the first occurrence of `conn`.
    void Remove(NetConnection& conn);
    /// The first registered connection, or null.
    std::shared_ptr<NetConnection> GetDefaultConnection() const;
    /// The local address of the first registered connection that has a socket, or null.
    QV_PROPERTY std::optional<std::string> LocalIP() const;
    /// Subscribes Loop to MainLoop's per-frame event (application start-up).
    void Init();
    /// Unsubscribes Loop, shuts every registered connection down in order and empties the list
    /// (environment reset).
    void Shutdown();
    /// Hands every registered connection's waiting packets to the scripts, in list order. A handler
    /// that adds or removes connections changes the list from the next pass on.
    void Loop(float aDeltaTime);

    /// Connections registered now.
    QV_NO_SCRIPT const std::vector<std::shared_ptr<NetConnection>>& Connections() const { return mNetConnectionArr; }

    /// Packets of every connection; a packet back in the pool is neither ping nor pong.
    QV_NO_SCRIPT static Core::ObjectPool<Packet>& PacketObjectPool();
    /// Frame buffers of every connection, emptied (and shrunk) on return.
    QV_NO_SCRIPT static Core::ObjectPool<Buffer>& BufferObjectPool();
    /// Returns a buffer to BufferObjectPool. A buffer that someone else still holds (a script's
    /// handle, a queue entry) is left as it is and a new one goes to the pool instead, so an old
    /// handle never names a later frame.
    QV_NO_SCRIPT static void RestoreBuffer(std::shared_ptr<Buffer> aBuffer);

private:
    std::vector<std::shared_ptr<NetConnection>> mNetConnectionArr;
};

}  // namespace Quorvalin::Framework::Net
