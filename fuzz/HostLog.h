#pragma once

#include <mutex>

#include "host/core/log/Log.h"
#include "host/core/log/LogState.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Fuzz {

/// Lines go into the log's pending text, not to the console: formatted as the host formats them,
/// and not printed, which would cost more than the reading.
inline void QuietLog() {
    Engine::EngineLog::ConsoleOutput(false);
    Framework::Log::OutputToConsole(false);
}

/// Drops the pending text. No file is open to drain it into, and millions of inputs' refusals
/// would otherwise pile up there.
inline void DropPendingLog() {
    auto& state = Framework::LogState::Get();
    std::lock_guard lock(state.textLock);
    state.writer.Pending().clear();
}

}  // namespace Quorvalin::Fuzz
