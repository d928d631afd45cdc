#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/Markers.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Velkor {

class AbstractNodeFactory;
class AsyncTcpServer;
class RPCParser;
class SceneDumper;
class TcpClientState;

/// The UI-automation server: listens on the loopback address for length-framed JSON-RPC requests
/// and answers each on the main thread, in the frame after it arrived. It lives on its own object,
/// kept across scene loads and untouched by the application's reset. Main thread only, except
/// where the socket thread hands messages over.
class VelkorManager : public Engine::Component {
public:
    /// The one server component; null until InitVelkor made it.
    static std::shared_ptr<VelkorManager> sInstance;
    /// The port given to InitVelkor.
    static int Port;
    /// What GetSDKVersion answers.
    QV_NO_SCRIPT static constexpr int versionCode = 4;

    /// Makes the server's object "VelkorHost[S]" and starts listening on `aPort` of the loopback
    /// address; nothing when `aPort` is below 1 or a server exists.
    static void InitVelkor(int aPort);
    /// Stops the server; its connections close.
    void stopListening();
    /// The port listened on; 0 when the server is not running.
    QV_PROPERTY int ListeningPort() const;

    /// Handles every message that has arrived, on the main thread; each frame runs it.
    QV_NO_SCRIPT void HandleInbox();
    QV_NO_SCRIPT RPCParser& Rpc() const { return *rpc; }
    QV_NO_SCRIPT AsyncTcpServer* Server() const { return server.get(); }
    QV_NO_SCRIPT SceneDumper& Dumper() const { return *dumper; }
    /// The kind of node the dumps are made of.
    QV_NO_SCRIPT AbstractNodeFactory* NodeFactory() const { return mNodeFactory.get(); }
    QV_NO_SCRIPT void NodeFactory(std::unique_ptr<AbstractNodeFactory> aFactory);
    /// Milliseconds of the last request's steps: "dump", "screenshot", "handleRpcRequest",
    /// "packRpcResponse", "sendRpcResponse".
    QV_NO_SCRIPT std::map<std::string, int64_t> debugProfilingData;

    VelkorManager();
    ~VelkorManager() override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    void RegisterBuiltInMethods();
    void HandleMessages(const std::shared_ptr<TcpClientState>& aClient);

    std::unique_ptr<AsyncTcpServer> server;
    std::unique_ptr<RPCParser> rpc;
    std::unique_ptr<SceneDumper> dumper;
    std::unique_ptr<AbstractNodeFactory> mNodeFactory;
    std::mutex mInboxLock;
    std::map<std::string, std::weak_ptr<TcpClientState>> inbox;  // connections with messages waiting
};

}  // namespace Quorvalin::Velkor
