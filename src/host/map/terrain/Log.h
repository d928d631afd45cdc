#pragma once

#include <source_location>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"

namespace Quorvalin::SlgTerrain {

/// A sink of the terrain log: the caller's member name, source path and line, then the message.
using LogFunc = Engine::Delegate<void(std::string, std::string, int, std::string)>;

/// The terrain package's own log. Each level forwards to its sink, which writes
/// "[file:line@member]message" to the engine log until someone replaces it; a script sink whose
/// scripts are gone hands its level back to the engine log. Main thread.
class Log {
public:
    /// Only in builds with debugging enabled; a release build drops the call.
    static void Debug(const std::string& aMsg, std::source_location aWhere = std::source_location::current());
    static void Info(const std::string& aMsg, std::source_location aWhere = std::source_location::current());
    static void Warn(const std::string& aMsg, std::source_location aWhere = std::source_location::current());
    static void Fatal(const std::string& aMsg, std::source_location aWhere = std::source_location::current());

    static void DebugLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                 const std::string& aMsg);
    static void WarnLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                const std::string& aMsg);
    static void FatalLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                 const std::string& aMsg);

    static LogFunc DebugLogFunc;
    static LogFunc InfoLogFunc;
    static LogFunc WarnLogFunc;
    static LogFunc FatalLogFunc;
};

}  // namespace Quorvalin::SlgTerrain
