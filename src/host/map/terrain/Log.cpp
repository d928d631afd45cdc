/*
 * Routes each terrain log level through a replaceable sink. The public methods hand their message,
 * sink and a built-in fallback to Send, which picks one of the two and passes on the caller's
 * member, file and line. The built-in sinks join these into one line for the engine log, and Debug
 * and Info share the same one.
 */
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

// A sink that a script set and whose scripts are gone gives its level back to the engine log, so a
// restart does not silence the terrain; a sink that throws loses its line, not the caller's work.
void Send(const LogFunc& aSink, void (*aFallback)(const std::string&, const std::string&, int, const std::string&),
          const std::string& aMsg, const std::source_location& aWhere) {
    // An empty sink silences its level; the fallback is not used for it.
    if (!aSink) return;
    const std::string member = Member(aWhere);
    const int line = static_cast<int>(aWhere.line());
    // Checked before the call, so a sink whose scripts are gone is not invoked.
    if (!aSink.Alive()) return aFallback(member, aWhere.file_name(), line, aMsg);
    try {
        aSink(member, aWhere.file_name(), line, aMsg);
    } catch (const std::exception& e) {
        // Goes straight to the engine log, because logging through this class could reach the
        // failing sink again.
        Engine::EngineLog::Error(std::string("terrain log sink failed: ") + e.what());
    }
}

}  // namespace

LogFunc Log::DebugLogFunc = &Log::DebugLogToEngine;
LogFunc Log::InfoLogFunc = &Log::DebugLogToEngine;
LogFunc Log::WarnLogFunc = &Log::WarnLogToEngine;
LogFunc Log::FatalLogFunc = &Log::FatalLogToEngine;

// Both parameters go unused when NDEBUG is defined, hence the attributes. The message string is
// still built by the caller in that case.
void Log::Debug([[maybe_unused]] const std::string& aMsg, [[maybe_unused]] std::source_location aWhere) {
#ifndef NDEBUG
    Send(DebugLogFunc, &Log::DebugLogToEngine, aMsg, aWhere);
#endif
}

void Log::Info(const std::string& aMsg, std::source_location aWhere) {
    // The fallback matches the sink this level starts with, so losing a script sink restores the
    // initial output.
    Send(InfoLogFunc, &Log::DebugLogToEngine, aMsg, aWhere);
}
void Log::Warn(const std::string& aMsg, std::source_location aWhere) {
    Send(WarnLogFunc, &Log::WarnLogToEngine, aMsg, aWhere);
}
void Log::Fatal(const std::string& aMsg, std::source_location aWhere) {
    Send(FatalLogFunc, &Log::FatalLogToEngine, aMsg, aWhere);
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

}  // namespace Quorvalin::SlgTerrain
