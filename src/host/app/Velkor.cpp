#include "host/app/Velkor.h"

#include <stdexcept>
#include <string>

#include "host/app/App.h"
#include "host/app/JsGlobalState.h"
#include "host/core/log/Log.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/VelkorManager.h"
#include "host/services/Platform.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Game {

using Framework::Log;
using Quorvalin::Velkor::ByteBuilder;
using Quorvalin::Velkor::Json;
using Quorvalin::Velkor::VelkorManager;
using Params = Json::array_t;

namespace {

App& RunningApp() {
    if (!App::Instance || App::Instance->IsDestroyed()) throw std::runtime_error("no application component");
    return *App::Instance;
}

void WritePair(ByteBuilder& aOut, std::string_view aFirst, std::string_view aSecond) {
    aOut.Append("[\"");
    aOut.AppendEscaped(aFirst);
    aOut.Append("\", \"");
    aOut.AppendEscaped(aSecond);
    aOut.Append("\"]");
}

void RequireConsole() {
    // Profile recording belongs to the developer console, which this build does not make.
    throw std::runtime_error("the developer console does not exist");
}

}  // namespace

void Velkor::Init(int aPort) {
    if (aPort <= 0) return;
    VelkorManager::InitVelkor(aPort);
    const auto& manager = VelkorManager::sInstance;
    if (!manager) return;
    auto& rpc = manager->Rpc();
    rpc.addRpcMethod("SdkMemoryInfo", [](const Params*) {
        return Json(Platform::callUniversalFunctionWithBackF(std::string("getMemoryInfo"), std::string()));
    });
    rpc.addRpcMethod("ResetToLogin", [](const Params*) {
        RunningApp().ResetToLaunch();
        return Json(false);
    });
    rpc.addRpcMethod("IsLockedInput", [](const Params*) { return Json(RunningApp().IsLockedInput()); });
    rpc.addRpcMethod("StartRecordProfile", [](const Params* aParams) {
        if (!aParams) throw std::invalid_argument("request has no params");
        if (aParams->size() != 2) return Json("\"invalid param\"");
        RequireConsole();
        return Json("ok");
    });
    rpc.addRpcMethod("StopRecordProfile", [](const Params*) {
        RequireConsole();
        return Json(Log::LogPath() + "/profiler.txt");
    });
    rpc.addRpcMethod("GetGameLogPath", [](const Params*) { return Json(Log::LogPath() + "/game.log"); });
    rpc.addRpcMethodBB("ExecJs", [](const Params* aParams, ByteBuilder& aOut) {
        if (!aParams) throw std::invalid_argument("request has no params");
        if (aParams->size() != 1) return WritePair(aOut, "invalid param", "");
        const Json& source = (*aParams)[0];
        const std::string code = source.is_string() ? source.get<std::string>() : source.dump();
        auto* environment = Framework::JsIntegration::JsGlobalState::Instance().JsEnv();
        try {
            if (!environment) throw std::runtime_error("no script environment");
            WritePair(aOut, "ok", environment->EvalToString(code, "chunk"));
        } catch (const std::exception& e) {
            std::string message = e.what();
            for (char& c : message)
                if (c == '\n' || c == '\r') c = ' ';
            WritePair(aOut, "erro", message);
        }
    });
}

}  // namespace Quorvalin::Game
