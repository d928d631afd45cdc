/*
 * Connects the UI-automation server to the game. Init starts the server, gives it the factory for
 * UI nodes and registers the game's remote methods on its RPC parser. The methods look up the
 * application, the console's recorder or the script environment at each call, because these can
 * come and go while the server runs. Helpers that find nothing to work on throw, and handlers
 * other than ExecJs let that exception pass to the RPC code.
 */
#include "host/app/Velkor.h"

#include <stdexcept>
#include <string>

#include "host/app/App.h"
#include "host/app/JsGlobalState.h"
#include "host/core/log/Log.h"
#include "host/devtools/automation/GuiNode.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/VelkorManager.h"
#include "host/devtools/console/UtilsConsole.h"
#include "host/devtools/profiler/CustomProfiler.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "host/services/Platform.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Game {

using Framework::Log;
using Quorvalin::Velkor::ByteBuilder;
using Quorvalin::Velkor::Json;
using Quorvalin::Velkor::VelkorManager;
using Params = Json::array_t;

namespace {

// Throws instead of returning null, so that the handlers can use the result without a check of
// their own.
App& RunningApp() {
    if (!App::Instance || App::Instance->IsDestroyed()) throw std::runtime_error("no application component");
    return *App::Instance;
}

/// The console's profiler recorder; the console owns the one recorder.
Tools::ProfilerRecordToFile& ConsoleRecorder() {
    auto console = Tools::UtilsConsole::Instance;
    if (!console || console->IsDestroyed() || !console->profilerRecordToFile)
        throw std::runtime_error("the developer console does not exist");
    return *console->profilerRecordToFile;
}

// Cuts at each comma and keeps empty pieces: "a,,b" gives "a", "" and "b". Empty text gives one
// empty piece, so the result is never an empty list.
std::vector<std::string> Split(const std::string& aText) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = aText.find(',', start);
        // On the last piece `comma` is npos, and the huge length that results makes substr take
        // the rest of the text. For "a,b" the second round starts at 2 and yields "b".
        pieces.push_back(aText.substr(start, comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}

/// "Category_Counter name" as a counter request.
Tools::ProfilerRecorderEntity Entity(const std::string& aText) {
    // Only the first underscore separates, so the counter name may contain more of them:
    // "Memory_GC_Used" is cut at 6 into "Memory" and "GC_Used".
    const size_t cut = aText.find('_');
    if (cut == std::string::npos) throw std::invalid_argument("profiler counter without a category: " + aText);
    const std::string category = aText.substr(0, cut);
    // The four categories listed here are the ones a request can name. The text must equal
    // CategoryName exactly; another one ends in the exception below.
    for (auto value : {Engine::ProfilerCategory::Render, Engine::ProfilerCategory::Scripts,
                       Engine::ProfilerCategory::Memory, Engine::ProfilerCategory::Internal})
        if (Engine::ProfilerRecorder::CategoryName(value) == category) return {value, aText.substr(cut + 1)};
    throw std::invalid_argument("unknown profiler category: " + category);
}

// A string is taken without its quotes, which dump() would add; other values become their JSON
// text, so the number 12 gives "12".
std::string TextOf(const Json& aValue) { return aValue.is_string() ? aValue.get<std::string>() : aValue.dump(); }

}  // namespace

void Velkor::Init(int aPort) {
    if (aPort <= 0) return;
    VelkorManager::InitVelkor(aPort);
    const auto& manager = VelkorManager::sInstance;
    // InitVelkor may leave no instance behind; then there is no server to add methods to.
    if (!manager) return;
    manager->NodeFactory(std::make_unique<Quorvalin::Velkor::GuiNodeFactory>());
    auto& rpc = manager->Rpc();
    rpc.addRpcMethod("SdkMemoryInfo", [](const Params*) {
        return Json(Platform::callUniversalFunctionWithBackF(std::string("getMemoryInfo"), std::string()));
    });
    // Resets within the call itself, unlike the console's RESET button, which uses the delayed
    // variant. The false in the answer is a fixed value, not a sign of failure.
    rpc.addRpcMethod("ResetToLogin", [](const Params*) {
        RunningApp().ResetToLaunch();
        return Json(false);
    });
    rpc.addRpcMethod("IsLockedInput", [](const Params*) { return Json(RunningApp().IsLockedInput()); });
    rpc.addRpcMethod("StartRecordProfile", [](const Params* aParams) {
        if (!aParams) throw std::invalid_argument("request has no params");
        // A wrong number of parameters is answered as an ordinary result, whereas a request with
        // no parameters at all throws.
        if (aParams->size() != 2) return Json("\"invalid param\"");
        std::vector<Tools::ProfilerRecorderEntity> counters;
        // The counters are parsed before the recorder is touched, so an unknown category throws
        // without a recording being started. An empty first parameter throws too, since it yields
        // one empty piece, which has no underscore.
        for (const std::string& entry : Split(TextOf((*aParams)[0]))) counters.push_back(Entity(entry));
        const std::vector<std::string> samplers = Split(TextOf((*aParams)[1]));
        ConsoleRecorder().Start(Log::LogPath() + "/profiler.txt", counters, samplers,
                                {std::make_shared<Tools::CustomProfiler>()});
        return Json("ok");
    });
    rpc.addRpcMethod("StopRecordProfile", [](const Params*) {
        ConsoleRecorder().Stop();
        // The path must stay the same as the one given to Start above, as the caller fetches the
        // recording from it.
        return Json(Log::LogPath() + "/profiler.txt");
    });
    rpc.addRpcMethod("GetGameLogPath", [](const Params*) { return Json(Log::LogPath() + "/game.log"); });
    // Writes its answer straight into the byte builder as a pair: a status, then the result or the
    // error text.
    rpc.addRpcMethodBB("ExecJs", [](const Params* aParams, ByteBuilder& aOut) {
        if (!aParams) throw std::invalid_argument("request has no params");
        if (aParams->size() != 1) return aOut.AppendStringPair("invalid param", "");
        const Json& source = (*aParams)[0];
        const std::string code = TextOf(source);
        auto* environment = Framework::JsIntegration::JsGlobalState::Instance().JsEnv();
        try {
            // Thrown inside the try block, so a missing environment reaches the caller as an
            // "erro" pair, just like an error in the script.
            if (!environment) throw std::runtime_error("no script environment");
            aOut.AppendStringPair("ok", environment->EvalToString(code, "chunk"));
        } catch (const std::exception& e) {
            std::string message = e.what();
            // Keeps the error text on one line: each line-break character becomes one space, so
            // "a\r\nb" turns into "a", two spaces and "b".
            for (char& c : message)
                if (c == '\n' || c == '\r') c = ' ';
            aOut.AppendStringPair("erro", message);
        }
    });
}

}  // namespace Quorvalin::Game
