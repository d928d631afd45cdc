#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/script/ModuleLoader.h"

namespace Engine {

namespace Script {
struct EnvCore;
}

/// One script environment: a realm of its own with CommonJS modules, `global`, `console` and
/// `require('host')`, the tree of every bound class.
///
/// Main thread only. Disposing cuts the environment's roots and marks it dead; the collector frees
/// the rest. Delegates and promises that outlive their environment do nothing, and script code of a
/// disposed environment that is still running gets an error from any host call. Disposing from
/// inside one of the environment's own callbacks is safe.
class ScriptEnvironment {
public:
    struct Options {
        std::shared_ptr<IModuleLoader> loader;
        int debugPort = -1;  ///< no debugger in this build: values >= 0 are refused with a warning
        bool jitless =
            false;  ///< interpret only; the setting is the engine's, so the environment made last decides for all
        int moduleResolverBufferSize = 0;  ///< initial size of the path buffers of the module resolver
    };

    explicit ScriptEnvironment(Options aOptions);
    ~ScriptEnvironment();
    ScriptEnvironment(const ScriptEnvironment&) = delete;
    ScriptEnvironment& operator=(const ScriptEnvironment&) = delete;

    /// Runs `require(aPath)`. Throws ScriptError when the module fails or cannot be found.
    void ExecuteModule(const std::string& aPath);
    /// Evaluates script text as chunk `aChunkName`. Throws ScriptError.
    void Eval(const std::string& aCode, const std::string& aChunkName);
    /// Evaluates and gives the result as text (String(result)). Throws ScriptError.
    std::string EvalToString(const std::string& aCode, const std::string& aChunkName);
    /// Runs pending promise jobs and reports promises rejected with no handler.
    void Tick();
    void Dispose();
    bool IsDisposed() const;
    bool Jitless() const { return mOptions.jitless; }
    /// The engine handle, for native modules that register themselves (platform/script/Interop.h).
    Script::EnvCore& Core() const { return *mCore; }

    /// Called with the message and script stack of each promise rejected with no handler by the end of
    /// a tick. By default they go to the console sink at error level.
    void OnUnhandledRejection(std::function<void(const std::string&, const std::string&)> aHandler);

    /// Where `console` writes: level 0 debug, 1 info, 2 warning, 3 error. Default: stdout and stderr.
    static void SetConsoleSink(std::function<void(int, const std::string&)> aSink);
    /// Size of the code-load buffer for modules read from now on; 0 or less keeps the default.
    static void SetCodeLoadBufferSize(int aBytes);
    /// A full collection, then the host references that it dropped are released.
    static void CollectGarbage();
    /// Number of environments not yet disposed.
    static int LiveCount();
    /// Disposes what is left and shuts the script engine down; for the end of the process.
    static void Shutdown();

private:
    Options mOptions;
    std::shared_ptr<Script::EnvCore> mCore;
};

}  // namespace Engine
