#pragma once

#include <string>

#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section ScriptConfig: the script environment.
class ScriptConfig : public Engine::Object {
public:
    /// Script modules are stored enciphered.
    bool UseEncryptFile = false;
    /// Script root for editor runs, relative to the project.
    std::string EditorRootPath;
    /// Editor runs load scripts from bundles.
    bool UseBundleOnEditor = false;
    /// Debugger port of the script environment; -1: none.
    int DebugPort = -1;
    bool SyncWait = false;
    /// JIT-less mode on an emulator.
    bool JitlessOnAndoidEmulator = false;
    /// JIT-less mode on a 64-bit emulator.
    bool JitlessOnAndoidEmulator64 = false;
    /// When set, JIT-less mode always.
    bool DisableJitlessOnAndroid = false;
    /// Module-resolver buffer size of the script engine; -1: its default.
    int ModuleResolverByBufferSize = -1;
    /// Above 0, size of the script engine's code-load buffer.
    int JsCodeLoadBufferSize = 0;
};

}  // namespace Quorvalin::Game
