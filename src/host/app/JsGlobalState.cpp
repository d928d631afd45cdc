/*
 * Builds, runs and tears down the script environment, and lets a script trigger a reset from
 * inside its own call. Init runs the entry through Eval and only then subscribes Tick to MainLoop.
 * Eval, Tick and the last tick in Destroy raise mDepth while they run, and Destroy reads that
 * count to decide whether a disposed environment is freed at once or waits in mRetired. Since
 * mJsEnv can change during such a call, Init compares it afterwards with the pointer it took
 * before.
 */
#include "host/app/JsGlobalState.h"

#include "base/Delegate.h"
#include "host/app/App.h"
#include "host/app/ScriptLoader.h"
#include "host/core/Native.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"
#include "host/services/Platform.h"
#include "host/settings/AppConfig.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/script/ScriptError.h"

namespace Quorvalin::Framework::JsIntegration {

namespace {

// Init and Destroy both build their handler here, so the one removed names the same object and
// method as the one added.
Engine::Delegate<void(float)> TickHandler(JsGlobalState& aState) {
    return Engine::Delegate<void(float)>::Bind(&aState, &JsGlobalState::Tick);
}

/// Script console lines go to the log as script lines.
void ConsoleToLog(int aLevel, const std::string& aText) {
    switch (aLevel) {
        case 0:
            Log::DebugForJs("console", aText);
            break;
        case 1:
            Log::InfoForJs("console", aText);
            break;
        case 2:
            Log::WarnForJs("console", aText);
            break;
        default:
            Log::FatalForJs("console", aText);
            break;
    }
}

void RegisterNativeModules(Engine::ScriptEnvironment& aEnv) {
    void* isolate = &aEnv.Core();
    Native::InitNativeForScript(isolate);
    Native::RegisterSqliteToScript(isolate);
    Native::RegisterRNGToScript(isolate);
    Native::RegisterVectorForJsToScript(isolate);
    Native::RegisterPathFinderToScript(isolate);
    Native::RegisterOutFileStreamToScript(isolate);
    Native::RegisterFileSystemToScript(isolate);
    Native::RegisterTrieFilterToScript(isolate);
    Native::RegisterLZMAToScript(isolate);
}

}  // namespace

JsGlobalState::JsGlobalState() = default;
JsGlobalState::~JsGlobalState() = default;

bool JsGlobalState::ChooseJitless(const Game::ScriptConfig& aConfig, const std::string& aDeviceInfo) {
    if (aConfig.DisableJitlessOnAndroid) {
        Log::Info("force turn off jit");
        return true;
    }
    // This is a plain text search, so a space after the colon would already prevent a match. With
    // DeviceType "1", JitlessOnAndoidEmulator alone is enough, while JitlessOnAndoidEmulator64
    // counts only when LibraryArch is ARM64.
    const bool emulator = aDeviceInfo.find("\"DeviceType\":\"1\"") != std::string::npos;
    const bool arm64 = aDeviceInfo.find("\"LibraryArch\":\"ARM64\"") != std::string::npos;
    if (emulator && (aConfig.JitlessOnAndoidEmulator || (arm64 && aConfig.JitlessOnAndoidEmulator64))) {
        Log::Info("turn off jit");
        return true;
    }
    return false;
}

void JsGlobalState::Init() {
    if (mJsEnv) Destroy();  // a second Init replaces the environment rather than leaking it
    const Game::ScriptConfig& config = *Game::AppConfig::Instance().ScriptConfig();
    if (config.JsCodeLoadBufferSize > 0) Engine::ScriptEnvironment::SetCodeLoadBufferSize(config.JsCodeLoadBufferSize);
    auto loader = std::make_shared<ScriptLoader>(config.UseEncryptFile,
                                                 Engine::Application::DataPath() + "/../" + config.EditorRootPath,
                                                 config.UseBundleOnEditor);
    const bool jitless =
        config.DisableJitlessOnAndroid ? ChooseJitless(config, "") : ChooseJitless(config, Platform::getDeviceInfoF());
    Engine::ScriptEnvironment::SetConsoleSink(ConsoleToLog);
    // The generated bindings need no registration: each class is bound when a script first reaches it.
    mJsEnv = std::make_unique<Engine::ScriptEnvironment>(Engine::ScriptEnvironment::Options{
        loader, -1, jitless, config.ModuleResolverByBufferSize > 0 ? config.ModuleResolverByBufferSize : 0});
    Engine::ScriptEnvironment* const made = mJsEnv.get();
    made->OnUnhandledRejection([](const std::string& aMessage, const std::string& aStack) {
        Log::FatalForJs("promise", "unhandled promise rejection: " + aMessage + "\n" + aStack);
    });
    RegisterNativeModules(*made);
    mEntryError.clear();
    try {
        made->ExecuteModule("scripthost/native.js");
        // The globals are set before RunInitCode so that the entry module can already read them
        // while it loads.
        Eval("global.ENGINE_EDITOR = false", "chunk");
        Eval("global.ENGINE_ANDROID = true", "chunk");
        Eval("global.ENGINE_IOS = false", "chunk");
        RunInitCode();
    } catch (const Engine::ScriptError& e) {
        // When the entry has reset and restarted from inside, mJsEnv is already another
        // environment, and the outer failure must not overwrite what the inner Init recorded.
        if (mJsEnv.get() == made) {
            mEntryError = std::string(e.what()) + " (" + e.File() + ":" + std::to_string(e.Line()) + ")";
            mEntryStack = e.ScriptStack();
        }
        // Rethrowing skips the subscription below. The environment stays in mJsEnv, so it is the
        // next Destroy, or the next Init through it, that disposes it.
        throw;
    }
    // The entry may have reset and restarted from inside: the inner Init has subscribed already.
    if (mJsEnv.get() == made) MainLoop::Instance().OnUpdate.Add(TickHandler(*this));
}

void JsGlobalState::RunInitCode() {
    if (Game::App::Instance) Game::App::Instance->LaunchRunInitScriptTime = Engine::Time::RealTimeSinceStartup();
    Eval("var Game = require('Game/Game').default;\nGame.Init();\nGame.Start();", "chunk");
}

void JsGlobalState::Eval(const std::string& chunk, const std::string& chunkName) {
    if (!mJsEnv) return;
    Engine::ScriptEnvironment* const env = mJsEnv.get();
    // The counter drops in the destructor, so a script error thrown out of the call leaves mDepth
    // correct.
    Nested nested(*this);
    env->Eval(chunk, chunkName);
}

void JsGlobalState::Tick(float) {
    // Depth 0 means no counted call is on the stack, so retired environments can be freed. For
    // example, a script that resets during Tick runs at depth 1; Destroy's own tick raises it to 2
    // and back to 1, the environment is retired, and the next frame's Tick enters at 0 and frees
    // it.
    if (mDepth == 0) mRetired.clear();
    if (!mJsEnv) return;
    Engine::ScriptEnvironment* const env = mJsEnv.get();
    Nested nested(*this);
    env->Tick();
}

void JsGlobalState::Destroy() {
    if (MainLoop::Exists()) MainLoop::Instance().OnUpdate.Remove(TickHandler(*this));
    // A repeated Destroy has nothing to dispose, but still frees retired environments when it is
    // called from outside the scripts.
    if (!mJsEnv) {
        if (mDepth == 0) mRetired.clear();
        return;
    }
    // Taken out first: a script that resets from inside this last tick finds nothing left to dispose.
    std::unique_ptr<Engine::ScriptEnvironment> env = std::move(mJsEnv);
    {
        Nested nested(*this);
        env->Tick();
    }
    env->Dispose();
    // A call into this environment may still be on the stack (a reset from inside a script): the
    // object stays until the next tick from outside the scripts.
    if (mDepth > 0) {
        mRetired.push_back(std::move(env));
    } else {
        mRetired.clear();
    }
}

}  // namespace Quorvalin::Framework::JsIntegration
