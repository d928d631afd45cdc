/*
 * Keeps the shared list of connections and pumps it once per main-loop update, and lends out two
 * process-wide pools. Walks that call into connections run over a local list, so handlers may
 * change the registry meanwhile.
 */
#include "host/net/NetworkMgr.h"

#include <algorithm>

#include "host/core/frame/MainLoop.h"
#include "host/net/NetConnection.h"

namespace Quorvalin::Framework::Net {

namespace {

constexpr int kPoolSize = 64;

// Binds afresh on each call; Init's Contains and Shutdown's Remove find the subscription because
// equal target and method compare equal.
Engine::Delegate<void(float)> LoopHandler(NetworkMgr& aMgr) {
    return Engine::Delegate<void(float)>::Bind(&aMgr, &NetworkMgr::Loop);
}

}  // namespace

Core::ObjectPool<Packet>& NetworkMgr::PacketObjectPool() {
    static Core::ObjectPool<Packet> pool([](Packet& aPacket) { aPacket.Recycle(); }, kPoolSize);
    return pool;
}

Core::ObjectPool<Buffer>& NetworkMgr::BufferObjectPool() {
    static Core::ObjectPool<Buffer> pool([](Buffer& aBuffer) { aBuffer.Recycle(); }, kPoolSize);
    return pool;
}

// Taking the pointer by value makes the parameter one owner, so a count of 1 means nobody else
// holds it. A caller that copies instead of moving raises it to 2, and its buffer is replaced
// rather than reused.
void NetworkMgr::RestoreBuffer(std::shared_ptr<Buffer> aBuffer) {
    if (!aBuffer) return;
    aBuffer->MarkFree();
    // A held buffer stays as it is (its holder may still read it); the pool gets a new one.
    if (aBuffer.use_count() > 1) aBuffer = std::make_shared<Buffer>();
    BufferObjectPool().Restore(std::move(aBuffer));
}

void NetworkMgr::Add(NetConnection& conn) {
    // shared_from_this needs `conn` to be owned by a shared_ptr already, so this can't run from
    // its constructor.
    mNetConnectionArr.push_back(std::static_pointer_cast<NetConnection>(conn.shared_from_this()));
}

void NetworkMgr::Remove(NetConnection& conn) {
    auto it = std::find_if(mNetConnectionArr.begin(), mNetConnectionArr.end(),
                           [&](const auto& aEntry) { return aEntry.get() == &conn; });
    if (it != mNetConnectionArr.end()) mNetConnectionArr.erase(it);
}

std::shared_ptr<NetConnection> NetworkMgr::GetDefaultConnection() const {
    return mNetConnectionArr.empty() ? nullptr : mNetConnectionArr.front();
}

std::optional<std::string> NetworkMgr::LocalIP() const {
    for (const auto& conn : mNetConnectionArr)
        if (auto address = conn->LocalAddress()) return address;
    return std::nullopt;
}

void NetworkMgr::Init() {
    auto& loop = MainLoop::Instance();
    if (!loop.OnUpdate.Contains(LoopHandler(*this))) loop.OnUpdate.Add(LoopHandler(*this));
}

void NetworkMgr::Shutdown() {
    if (MainLoop::Exists()) MainLoop::Instance().OnUpdate.Remove(LoopHandler(*this));
    // The local list keeps each connection alive until its Shutdown has returned, even if that
    // call removes it from the registry.
    const auto connections = std::move(mNetConnectionArr);
    mNetConnectionArr.clear();
    for (const auto& conn : connections) conn->Shutdown();
}

void NetworkMgr::Loop(float) {
    // A connection removed during the pass still gets its CheckPacket in this one, kept alive by
    // the copy.
    const auto connections = mNetConnectionArr;
    for (const auto& conn : connections) conn->CheckPacket();
}

}  // namespace Quorvalin::Framework::Net
