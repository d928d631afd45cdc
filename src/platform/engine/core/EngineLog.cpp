/*
 * Writes each message to the console, if that is enabled, and then raises MessageLogged on the
 * calling thread. The severity methods and Exception all end in Write, which keeps a handler's own
 * logging from raising the event again.
 */
#include "platform/engine/core/EngineLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/Error.h"

namespace Engine {
namespace {

std::mutex gConsoleLock;
std::atomic<bool> gConsoleOutput{true};
// Counted per thread, so a handler running on one thread does not suppress the event for messages
// from another.
thread_local int tRaising = 0;

void WriteConsole(LogType aType, const std::string& aMessage, const std::string& aStackTrace) {
    if (!gConsoleOutput.load(std::memory_order_relaxed)) return;
    FILE* out = aType == LogType::Info ? stdout : stderr;
    const char* prefix = aType == LogType::Info ? "" : aType == LogType::Warning ? "warning: " : "error: ";
    // Held over message, stack trace and flush, so output from several threads does not
    // interleave.
    std::lock_guard guard(gConsoleLock);
    std::fprintf(out, "%s%s\n", prefix, aMessage.c_str());
    if (!aStackTrace.empty()) std::fprintf(out, "%s%s", aStackTrace.c_str(), aStackTrace.back() == '\n' ? "" : "\n");
    std::fflush(out);
}

}  // namespace

Event<std::string, std::string, LogType> EngineLog::MessageLogged;

void EngineLog::Info(const std::string& aMessage) { Write(LogType::Info, aMessage, {}); }

void EngineLog::Warning(const std::string& aMessage) { Write(LogType::Warning, aMessage, {}); }

void EngineLog::Error(const std::string& aMessage, const std::string& aStackTrace) {
    Write(LogType::Error, aMessage, aStackTrace);
}

void EngineLog::Write(LogType aType, const std::string& aMessage, const std::string& aStackTrace) {
    WriteConsole(aType, aMessage, aStackTrace);
    if (tRaising > 0) return;
    ++tRaising;
    try {
        MessageLogged.Raise(aMessage, aStackTrace, aType);
    } catch (...) {
        // Goes straight to the console instead of back to the handlers. Catching everything also
        // ensures the decrement below is reached; otherwise this thread would never raise the
        // event again.
        WriteConsole(LogType::Error, "a log handler failed: " + DescribeException(std::current_exception()), {});
    }
    --tRaising;
}

void EngineLog::Exception(const std::exception_ptr& aError, const std::string& aContext) {
    Error(aContext + ": " + DescribeException(aError), StackTraceOf(aError));
}

bool EngineLog::ConsoleOutput() { return gConsoleOutput.load(std::memory_order_relaxed); }

void EngineLog::ConsoleOutput(bool aEnabled) { gConsoleOutput.store(aEnabled, std::memory_order_relaxed); }

}  // namespace Engine
