#include "host/assets/core/Log.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "base/Dispatch.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::AssetManager {
namespace {

/// One level's sink, and the native sink that stands in once a script sink's environment is gone.
struct Sink {
    LogFunc func;
    LogFunc native;
};

struct Sinks {
    Sink debug{&Log::DebugLogToEngine, &Log::DebugLogToEngine};
    Sink info{&Log::DebugLogToEngine, &Log::DebugLogToEngine};
    Sink warn{&Log::WarnLogToEngine, &Log::WarnLogToEngine};
    Sink fatal{&Log::FatalLogToEngine, &Log::FatalLogToEngine};
};

// Sinks are replaced whole, so a thread that logs during the change uses the old set or the new.
std::shared_ptr<const Sinks> CurrentSinks(std::shared_ptr<const Sinks> aReplace = nullptr) {
    static std::mutex lock;
    static std::shared_ptr<const Sinks> sinks = std::make_shared<Sinks>();
    std::lock_guard guard(lock);
    if (aReplace) sinks = std::move(aReplace);
    return sinks;
}

Sink Replaced(const Sink& aOld, LogFunc aFunc) {
    LogFunc native = aFunc.MainThreadOnly() ? aOld.native : aFunc;
    return {std::move(aFunc), std::move(native)};
}

/// A line on its way to a script sink.
struct Line {
    Sink sink;
    std::string member;
    std::string path;
    int line = 0;
    std::string msg;
};

/// Lines for script sinks, in the order they were logged; drained on the main thread.
struct ScriptLines {
    std::mutex lock;
    std::deque<Line> lines;
};

ScriptLines& Pending() {
    static ScriptLines pending;
    return pending;
}

/// Main thread. A sink that throws is reported on the engine log and the line is dropped.
void Deliver(const Line& aLine) {
    const LogFunc& func = aLine.sink.func.Alive() ? aLine.sink.func : aLine.sink.native;
    if (!func) return;
    try {
        func(aLine.member, aLine.path, aLine.line, aLine.msg);
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("asset log sink failed: ") + e.what());
    }
}

/// Main thread: delivers the waiting lines, oldest first, including those queued meanwhile.
void DrainPending() {
    ScriptLines& pending = Pending();
    for (;;) {
        Line next;
        {
            std::lock_guard guard(pending.lock);
            if (pending.lines.empty()) return;
            next = std::move(pending.lines.front());
            pending.lines.pop_front();
        }
        Deliver(next);
    }
}

void Send(const Sink& aSink, const std::source_location& aWhere, const std::string& aMsg) {
    std::string member(Framework::Log::MemberName(aWhere.function_name()));
    const int line = static_cast<int>(aWhere.line());
    if (!aSink.func.MainThreadOnly()) {
        if (aSink.func) aSink.func(member, aWhere.file_name(), line, aMsg);
        return;
    }
    Line item{aSink, std::move(member), aWhere.file_name(), line, aMsg};
    if (Engine::MainThread::IsCurrent()) {
        DrainPending();  // lines of other threads that came first
        Deliver(item);
        return;
    }
    ScriptLines& pending = Pending();
    bool first = false;
    {
        std::lock_guard guard(pending.lock);
        first = pending.lines.empty();
        pending.lines.push_back(std::move(item));
    }
    if (first) Engine::MainThread::Post(&DrainPending);
}

std::string Formatted(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    return "[" + aPath + ":" + std::to_string(aLine) + "@" + aMember + "]" + aMsg;
}

}  // namespace

void Log::SetLogFunc(LogFunc aDebugLog, LogFunc aInfoLog, LogFunc aWarnLog, LogFunc aFatalLog) {
    auto old = CurrentSinks();
    auto sinks = std::make_shared<Sinks>();
    sinks->debug = Replaced(old->debug, std::move(aDebugLog));
    sinks->info = Replaced(old->info, std::move(aInfoLog));
    sinks->warn = Replaced(old->warn, std::move(aWarnLog));
    sinks->fatal = Replaced(old->fatal, std::move(aFatalLog));
    CurrentSinks(std::move(sinks));
}

void Log::Info(const std::string& aMsg, std::source_location aWhere) { Send(CurrentSinks()->info, aWhere, aMsg); }

void Log::Warn(const std::string& aMsg, std::source_location aWhere) { Send(CurrentSinks()->warn, aWhere, aMsg); }

void Log::Fatal(const std::string& aMsg, std::source_location aWhere) { Send(CurrentSinks()->fatal, aWhere, aMsg); }

void Log::DebugLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Info(Formatted(aMember, aPath, aLine, aMsg));
}

void Log::WarnLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Warning(Formatted(aMember, aPath, aLine, aMsg));
}

void Log::FatalLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Error(Formatted(aMember, aPath, aLine, aMsg));
}

}  // namespace Quorvalin::AssetManager
