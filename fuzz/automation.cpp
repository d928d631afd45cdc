// The automation server's input: the bytes a client sends, cut into reads of a size that the
// first byte picks, framed by 4-byte little-endian lengths, and each framed message handled as a
// JSON-RPC request by the server's own method table (dumps, text, time scale, files...), its reply
// framed as it would be sent.

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "FuzzSupport.h"
#include "HostLog.h"
#include "host/core/log/Log.h"
#include "host/devtools/automation/ByteBuilder.h"
#include "host/devtools/automation/Packet.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/SimpleProtocolFilter.h"
#include "host/devtools/automation/VelkorManager.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"

using namespace Quorvalin;

namespace {

Velkor::VelkorManager* Server() {
    static const auto host = [] {
        // Listening on a port of the system's choosing; the fuzzer calls the method table directly.
        Velkor::VelkorManager::Port = 0;
        auto object = std::make_shared<Engine::SceneObject>("VelkorHost[S]");
        Velkor::VelkorManager::sInstance = object->Add<Velkor::VelkorManager>();
        return object;
    }();
    return Velkor::VelkorManager::sInstance.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    if (aSize < 1) return 0;
    Velkor::VelkorManager* server = Server();
    const size_t chunk = size_t{aData[0]} + 1;
    Velkor::SimpleProtocolFilter filter;
    Velkor::Packet read;
    for (size_t at = 1; at < aSize; at += chunk) {
        const size_t n = std::min(chunk, aSize - at);
        read.ExpandTo(static_cast<int>(n));
        std::memcpy(read.bytes.data(), aData + at, n);
        read.Size(static_cast<int>(n));
        if (!filter.input(read)) break;
    }
    for (const std::string& message : filter.swap_msgs()) {
        std::string method;
        Velkor::ByteBuilder* reply = nullptr;
        try {
            reply = server->Rpc().HandleMessage(message, method);
        } catch (const std::exception&) {
            continue;  // no reply, as the server answers a message it cannot handle
        }
        if (reply) Velkor::SimpleProtocolFilter::pack(*reply);
    }
    Fuzz::DropPendingLog();
    return 0;
}
