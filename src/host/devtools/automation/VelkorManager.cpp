#include "host/devtools/automation/VelkorManager.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "host/devtools/automation/AsyncTcpServer.h"
#include "host/devtools/automation/CanvasNode.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/SceneDumper.h"
#include "host/devtools/automation/SimpleProtocolFilter.h"
#include "host/devtools/automation/TcpClientState.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/ImageCodec.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/MemoryStats.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Velkor {

using Engine::EngineLog;
using Params = Json::array_t;

std::shared_ptr<VelkorManager> VelkorManager::sInstance;
int VelkorManager::Port = 0;

namespace {

using Clock = std::chrono::steady_clock;

int64_t MillisSince(Clock::time_point aStart) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - aStart).count();
}

const Json& Param(const Params* aParams, size_t aIndex) {
    if (!aParams) throw std::invalid_argument("request has no params");
    if (aIndex >= aParams->size()) throw std::out_of_range("missing param " + std::to_string(aIndex));
    return (*aParams)[aIndex];
}

/// A parameter as text: a text as it is, anything else in its JSON form.
std::string TextOf(const Json& aValue) {
    return aValue.is_string() ? aValue.get<std::string>() : aValue.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Base64(const std::vector<uint8_t>& aBytes) {
    if (aBytes.empty()) return {};
    std::string out(4 * ((aBytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), aBytes.data(), static_cast<int>(aBytes.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Number(double aValue) {
    if (!std::isfinite(aValue)) return "0";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, aValue);
    return std::string(text, result.ptr);
}

Engine::SceneObject* FindActive(const std::function<bool(const Engine::SceneObject&)>& aMatch,
                                std::vector<std::shared_ptr<Engine::SceneObject>>& aHold) {
    aHold = Engine::SceneManager::AllSceneObjects();
    for (const auto& object : aHold)
        if (object->ActiveInHierarchy() && aMatch(*object)) return object.get();
    return nullptr;
}

}  // namespace

VelkorManager::VelkorManager() = default;
VelkorManager::~VelkorManager() = default;

void VelkorManager::InitVelkor(int aPort) {
    Port = aPort;
    if (aPort < 1 || (sInstance && !sInstance->IsDestroyed())) return;
    auto host = std::make_shared<Engine::SceneObject>("VelkorHost[S]");
    sInstance = host->Add<VelkorManager>();
    host->KeepOnSceneLoad(true);
}

void VelkorManager::OnCreated() {
    Owner()->KeepOnSceneLoad(true);
    rpc = std::make_unique<RPCParser>();
    dumper = std::make_unique<SceneDumper>();
    mNodeFactory = std::make_unique<CanvasNodeFactory>();
    for (const char* key : {"dump", "screenshot", "handleRpcRequest", "packRpcResponse", "sendRpcResponse"})
        debugProfilingData[key] = 0;
    RootNode::sFactory = [] { return sInstance ? sInstance->NodeFactory() : nullptr; };
    RegisterBuiltInMethods();

    server = std::make_unique<AsyncTcpServer>(Port);
    server->ClientConnected = [](const std::shared_ptr<TcpClientState>& aClient) {
        EngineLog::Info("TCP client " + aClient->Key() + " has connected.");
    };
    server->ClientDisconnected = [](const std::string& aKey) {
        EngineLog::Info("TCP client " + aKey + " has disconnected.");
    };
    server->DatagramReceived = [this](const std::shared_ptr<TcpClientState>& aClient, const Packet&) {
        std::lock_guard lock(mInboxLock);
        inbox[aClient->Key()] = aClient;
    };
    if (server->Start()) {
        EngineLog::Info("Tcp server started Port:" + std::to_string(Port));
    } else {
        EngineLog::Warning("start velkor failed. Port:" + std::to_string(Port));
    }
}

int VelkorManager::ListeningPort() const { return server && server->IsRunning() ? server->LocalPort() : 0; }

void VelkorManager::NodeFactory(std::unique_ptr<AbstractNodeFactory> aFactory) {
    if (aFactory) mNodeFactory = std::move(aFactory);
}

void VelkorManager::stopListening() {
    if (server) server->Stop();
}

void VelkorManager::OnFrame() { HandleInbox(); }

void VelkorManager::OnQuit() { stopListening(); }

void VelkorManager::OnDestroyed() {
    stopListening();
    if (sInstance.get() == this) sInstance.reset();
}

void VelkorManager::HandleInbox() {
    std::map<std::string, std::weak_ptr<TcpClientState>> waiting;
    {
        std::lock_guard lock(mInboxLock);
        if (inbox.empty()) return;
        waiting.swap(inbox);
    }
    for (auto& [key, client] : waiting)
        if (auto state = client.lock()) HandleMessages(state);
}

void VelkorManager::HandleMessages(const std::shared_ptr<TcpClientState>& aClient) {
    for (const std::string& message : aClient->Prot().swap_msgs()) {
        const auto t0 = Clock::now();
        std::string method;
        ByteBuilder* reply = nullptr;
        try {
            reply = rpc->HandleMessage(message, method);
        } catch (const std::exception& e) {
            // A message that does not parse loses its own reply, and no other.
            EngineLog::Warning("velkor message not handled: " + std::string(e.what()));
            continue;
        }
        const int64_t handled = MillisSince(t0);
        if (!reply) continue;
        const auto t1 = Clock::now();
        auto packet = SimpleProtocolFilter::pack(*reply);
        packet->tcpClient = aClient;
        const int64_t packed = MillisSince(t1);
        const auto t2 = Clock::now();
        try {
            if (server && server->IsRunning()) server->Send(std::move(packet));
        } catch (const std::exception& e) {
            EngineLog::Warning(std::string("velkor reply not sent: ") + e.what());
        }
        debugProfilingData["handleRpcRequest"] = handled;
        debugProfilingData["packRpcResponse"] = packed;
        debugProfilingData["sendRpcResponse"] = MillisSince(t2);
        EngineLog::Info("Velkor Method:" + method + " handleRpc:" + std::to_string(handled) +
                        "ms  packRsp:" + std::to_string(packed) + "ms");
    }
}

void VelkorManager::RegisterBuiltInMethods() {
    rpc->addRpcMethod("Screenshot", [this](const Params*) {
        const auto start = Clock::now();
        const int width = Engine::GraphicsDevice::Width(), height = Engine::GraphicsDevice::Height();
        const std::vector<uint8_t> rgba = Engine::GraphicsDevice::ReadScreenPixels();
        if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
            throw std::runtime_error("no screen to read");
        // Rows come bottom first; the image is written top first, without alpha.
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
            uint8_t* to = rgb.data() + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x)
                to[x * 3] = from[x * 4], to[x * 3 + 1] = from[x * 4 + 1], to[x * 3 + 2] = from[x * 4 + 2];
        }
        const std::string encoded = Base64(Engine::ImageCodec::EncodeJpg(rgb, width, height, 3, 80));
        debugProfilingData["screenshot"] = MillisSince(start);
        return Json::array({encoded, "jpg"});
    });
    rpc->addRpcMethod("GetScreenSize", [](const Params*) {
        return Json::array({static_cast<float>(Engine::GraphicsDevice::Width()),
                            static_cast<float>(Engine::GraphicsDevice::Height())});
    });
    rpc->addRpcMethod("GetDebugProfilingData", [this](const Params*) {
        Json data = Json::object();
        for (const char* key : {"dump", "screenshot", "handleRpcRequest", "packRpcResponse", "sendRpcResponse"})
            data[key] = debugProfilingData[key];
        return data;
    });
    rpc->addRpcMethod("SetText", [this](const Params* aParams) {
        const Json& idParam = Param(aParams, 0);
        const Json& textParam = Param(aParams, 1);
        if (!idParam.is_number_integer()) throw std::invalid_argument("instance id is not an integer");
        const int64_t id = idParam.get<int64_t>();
        const std::optional<std::string> text =
            textParam.is_string() ? std::optional<std::string>(textParam.get<std::string>()) : std::nullopt;
        std::vector<std::shared_ptr<Engine::SceneObject>> hold;
        Engine::SceneObject* object =
            FindActive([id](const Engine::SceneObject& aObject) { return aObject.GetInstanceID() == id; }, hold);
        if (!object) {
            EngineLog::Warning("not found instance:" + std::to_string(id));
            return Json(false);
        }
        auto node = mNodeFactory->CreateNode();
        const bool done = node->SetText(object, text);
        mNodeFactory->RestoreNode(std::move(node));
        return Json(done);
    });
    rpc->addRpcMethod("GetSDKVersion", [](const Params*) { return Json(versionCode); });
    rpc->addRpcMethod("DeviceIp", [](const Params*) {
        char host[256] = {};
        std::string joined;
        if (gethostname(host, sizeof host - 1) != 0) return Json(joined);
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0) return Json(joined);
        for (addrinfo* at = found; at; at = at->ai_next) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(at->ai_addr)->sin_addr, text, sizeof text);
            joined += (joined.empty() ? "" : ",") + std::string(text);
        }
        freeaddrinfo(found);
        return Json(joined);
    });
    rpc->addRpcMethod("SetTimeScale", [](const Params* aParams) {
        if (!aParams) throw std::invalid_argument("request has no params");
        if (aParams->empty()) return Json("SetTimeScale need param");
        const Json& scale = (*aParams)[0];
        if (!scale.is_number()) throw std::invalid_argument("time scale is not a number");
        // To the nearest whole number, halves to the even one.
        Engine::Time::TimeScale(static_cast<float>(std::nearbyint(scale.get<double>())));
        EngineLog::Info("SetTimeScale " + Number(Engine::Time::TimeScale()));
        return Json("ok");
    });
    rpc->addRpcMethod("MainCameraLookAt", [](const Params* aParams) {
        const std::string target = TextOf(Param(aParams, 0));
        auto object = Engine::SceneObject::Find(target);
        Engine::Camera* camera = Engine::Camera::Main();
        if (!object || !object->ActiveInHierarchy() || !camera) return Json("not_found_target");
        auto& cameraTransform = camera->Owner()->GetTransform();
        const auto t = object->GetTransform().Position();
        const auto c = cameraTransform.Position();
        const auto f = cameraTransform.Forward();
        const float k = (t.y - c.y) / f.y;
        cameraTransform.Position({t.x - f.x * k, c.y, t.z - f.z * k});
        return Json("ok");
    });
    rpc->addRpcMethod("Ping", [](const Params*) {
        const double sinceStart = Engine::Time::RealTimeSinceStartup();
        const int64_t now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        EngineLog::Info("Velkor.Ping realtimeSinceStartup:" + Number(sinceStart) + " timestamp:" + std::to_string(now));
        return Json::array({sinceStart, now});
    });

    rpc->addRpcMethodBB("Dump", [this](const Params* aParams, ByteBuilder& aOut) {
        if (!aParams) throw std::invalid_argument("request has no params");
        bool onlyVisible = true;
        std::optional<std::string> filter;
        int depth = -1;
        if (!aParams->empty()) {
            if (!(*aParams)[0].is_boolean()) throw std::invalid_argument("only-visible is not a boolean");
            onlyVisible = (*aParams)[0].get<bool>();
        }
        if (aParams->size() > 1 && !(*aParams)[1].is_null()) {
            if (!(*aParams)[1].is_string()) throw std::invalid_argument("filter is not a text");
            filter = (*aParams)[1].get<std::string>();
        }
        if (aParams->size() > 2) {
            if (!(*aParams)[2].is_number_integer()) throw std::invalid_argument("depth is not an integer");
            depth = static_cast<int>((*aParams)[2].get<int64_t>()) + 1;
        }
        const auto start = Clock::now();
        dumper->dumpHierarchy(onlyVisible, filter, depth, aOut);
        debugProfilingData["dump"] = MillisSince(start);
    });
    rpc->addRpcMethodBB("GetAllScene", [](const Params*, ByteBuilder& aOut) {
        aOut.Append("[");
        if (Engine::Scene* scene = Engine::SceneManager::ActiveScene(); scene && scene->IsLoaded()) {
            aOut.Append("\"");
            aOut.AppendEscaped(scene->Name());
            aOut.Append("\"");
        }
        aOut.Append("]");
    });
    rpc->addRpcMethodBB("EngineMemoryInfo", [](const Params*, ByteBuilder& aOut) {
        // The script heap and the graphics memory are the profiler's figures of the last frame; with
        // the profiler off they read 0.
        const auto mb = [](double aBytes) { return Number(aBytes / 1048576.0); };
        const auto counter = [&mb](const char* aName) { return mb(Engine::Profiler::LastCounter(aName)); };
        aOut.Append("\"ManagedHeap:" + counter("GC Reserved Memory") + " ManagedUsed:" + counter("GC Used Memory") +
                    " TotalAllocated:" + mb(static_cast<double>(Engine::MemoryStats::TotalAllocatedMemory())) +
                    " TotalReserved:" + mb(static_cast<double>(Engine::MemoryStats::TotalReservedMemory())) +
                    " Graphics:" + counter("Gfx Used Memory") + " \"");
    });
    rpc->addRpcMethodBB("FetchFileContent", [](const Params* aParams, ByteBuilder& aOut) {
        if (!aParams) throw std::invalid_argument("request has no params");
        if (aParams->size() != 1) return aOut.AppendStringPair("invalid param", "");
        const std::string path = TextOf((*aParams)[0]);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return aOut.AppendStringPair("not found file:" + path, "");
        std::ifstream file(path, std::ios::binary);
        if (!file) return aOut.AppendStringPair("not found file:" + path, "");
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        aOut.AppendStringPair("ok", Base64(bytes));
    });
}

}  // namespace Quorvalin::Velkor
