#pragma once

#include <mutex>

#include "host/core/log/Log.h"
#include "host/core/log/LogState.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Fuzz {

/// Lines go through the engine console, as they do by default, which prints nothing: formatted as
/// the host formats them, and captured into the log's pending text, without the native call stack
/// that Fatal lines written straight into the file would look up.
inline void QuietLog() {
    Engine::EngineLog::ConsoleOutput(false);
    Framework::Log::OutputToConsole(true);
}

/// Drops the pending text. No file is open to drain it into, and millions of inputs' refusals
/// would otherwise pile up there.
inline void DropPendingLog() {
    auto& state = Framework::LogState::Get();
    std::lock_guard lock(state.textLock);
    state.writer.Pending().clear();
}

}  // namespace Quorvalin::Fuzz
