#include "host/map/terrain/Log.h"

#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::SlgTerrain {
namespace {

std::string Member(const std::source_location& aWhere) {
    return std::string(Framework::Log::MemberName(aWhere.function_name()));
}

std::string Line(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    return "[" + aPath + ":" + std::to_string(aLine) + "@" + aMember + "]" + aMsg;
}

void Send(const LogFunc& aSink, const std::string& aMsg, const std::source_location& aWhere) {
    if (aSink) aSink(Member(aWhere), aWhere.file_name(), static_cast<int>(aWhere.line()), aMsg);
}

}  // namespace

LogFunc Log::DebugLogFunc = &Log::DebugLogToEngine;
LogFunc Log::InfoLogFunc = &Log::DebugLogToEngine;
LogFunc Log::WarnLogFunc = &Log::WarnLogToEngine;
LogFunc Log::FatalLogFunc = &Log::FatalLogToEngine;

void Log::Debug([[maybe_unused]] const std::string& aMsg, [[maybe_unused]] std::source_location aWhere) {
#ifndef NDEBUG
    Send(DebugLogFunc, aMsg, aWhere);
#endif
}

void Log::Info(const std::string& aMsg, std::source_location aWhere) { Send(InfoLogFunc, aMsg, aWhere); }
void Log::Warn(const std::string& aMsg, std::source_location aWhere) { Send(WarnLogFunc, aMsg, aWhere); }
void Log::Fatal(const std::string& aMsg, std::source_location aWhere) { Send(FatalLogFunc, aMsg, aWhere); }

void Log::DebugLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Info(Line(aMember, aPath, aLine, aMsg));
}

void Log::WarnLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Warning(Line(aMember, aPath, aLine, aMsg));
}

void Log::FatalLogToEngine(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    Engine::EngineLog::Error(Line(aMember, aPath, aLine, aMsg));
}

}  // namespace Quorvalin::SlgTerrain
