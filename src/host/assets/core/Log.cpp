#include "host/assets/core/Log.h"

#include <memory>
#include <mutex>

#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::AssetManager {
namespace {

struct Sinks {
    LogFunc debug = &Log::DebugLogToEngine;
    LogFunc info = &Log::DebugLogToEngine;
    LogFunc warn = &Log::WarnLogToEngine;
    LogFunc fatal = &Log::FatalLogToEngine;
};

// Sinks are replaced whole, so a thread that logs during the change uses the old set or the new.
std::shared_ptr<const Sinks> CurrentSinks(std::shared_ptr<const Sinks> aReplace = nullptr) {
    static std::mutex lock;
    static std::shared_ptr<const Sinks> sinks = std::make_shared<Sinks>();
    std::lock_guard guard(lock);
    if (aReplace) sinks = std::move(aReplace);
    return sinks;
}

/// The caller's bare member name, as the host's own log lines give it.
std::string Member(const std::source_location& aWhere) {
    return std::string(Framework::Log::MemberName(aWhere.function_name()));
}

std::string Line(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    return "[" + aPath + ":" + std::to_string(aLine) + "@" + aMember + "]" + aMsg;
}

}  // namespace

void Log::SetLogFunc(LogFunc aDebugLog, LogFunc aInfoLog, LogFunc aWarnLog, LogFunc aFatalLog) {
    auto sinks = std::make_shared<Sinks>();
    sinks->debug = std::move(aDebugLog);
    sinks->info = std::move(aInfoLog);
    sinks->warn = std::move(aWarnLog);
    sinks->fatal = std::move(aFatalLog);
    CurrentSinks(std::move(sinks));
}

void Log::Info(const std::string& aMsg, std::source_location aWhere) {
    auto sinks = CurrentSinks();
    if (sinks->info) sinks->info(Member(aWhere), aWhere.file_name(), static_cast<int>(aWhere.line()), aMsg);
}

void Log::Warn(const std::string& aMsg, std::source_location aWhere) {
    auto sinks = CurrentSinks();
    if (sinks->warn) sinks->warn(Member(aWhere), aWhere.file_name(), static_cast<int>(aWhere.line()), aMsg);
}

void Log::Fatal(const std::string& aMsg, std::source_location aWhere) {
    auto sinks = CurrentSinks();
    if (sinks->fatal) sinks->fatal(Member(aWhere), aWhere.file_name(), static_cast<int>(aWhere.line()), aMsg);
}

void Log::DebugLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Info(Line(aMember, aPath, aLine, aMsg));
}

void Log::WarnLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Warning(Line(aMember, aPath, aLine, aMsg));
}

void Log::FatalLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Error(Line(aMember, aPath, aLine, aMsg));
}

}  // namespace Quorvalin::AssetManager
