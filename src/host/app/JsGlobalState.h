#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/core/util/Singleton.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Game {
class ScriptConfig;
}

namespace Quorvalin::Framework::JsIntegration {

/// The one script environment of the game: made with the game's module loader by Init, ticked every
/// frame as the last handler of MainLoop.OnUpdate, disposed by Destroy at every reset.
/// Main thread only: every call into the scripts happens there.
class JsGlobalState : public Singleton<JsGlobalState> {
public:
    using Singleton<JsGlobalState>::Init;

    JsGlobalState();
    ~JsGlobalState() override;

    /// Makes the environment (the JIT-less choice, the native modules, scripthost/native.js, the
    /// three ENGINE_ globals), runs the entry module, then subscribes Tick. An error of the entry
    /// module leaves as a script error, and the environment is then not ticked.
    void Init();
    /// Runs the entry: the default export of "Game/Game", its Init(), then its Start().
    virtual void RunInitCode();
    /// Evaluates script text as the chunk `chunkName`; does nothing without an environment.
    void Eval(const std::string& chunk, const std::string& chunkName);
    /// Ticks the environment once (promise jobs, unhandled rejections); `aDelta` is not used.
    void Tick(float aDelta);
    /// Unsubscribes Tick; then, when there is an environment, ticks it once more and disposes it.
    void Destroy();

    /// The environment; null before Init and after Destroy.
    QV_NO_SCRIPT Engine::ScriptEnvironment* JsEnv() const { return mJsEnv.get(); }
    /// Why the last Init's entry failed: the script error with its file and line; empty when it ran.
    QV_NO_SCRIPT const std::string& EntryError() const { return mEntryError; }
    /// The script stack of that error.
    QV_NO_SCRIPT const std::string& EntryStack() const { return mEntryStack; }
    /// Whether the environment is to run without the JIT, from the settings and the platform's
    /// device information text (read only when the settings leave the choice to it).
    QV_NO_SCRIPT static bool ChooseJitless(const Game::ScriptConfig& aConfig, const std::string& aDeviceInfo);

private:
    /// Counts the calls into the environment that are on the stack.
    struct Nested {
        explicit Nested(JsGlobalState& aState) : state(aState) { ++state.mDepth; }
        ~Nested() { --state.mDepth; }
        JsGlobalState& state;
    };

    std::unique_ptr<Engine::ScriptEnvironment> mJsEnv;
    std::vector<std::unique_ptr<Engine::ScriptEnvironment>> mRetired;  // disposed, freed once no call is on the stack
    int mDepth = 0;
    std::string mEntryError;
    std::string mEntryStack;
};

}  // namespace Quorvalin::Framework::JsIntegration
