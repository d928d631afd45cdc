#pragma once

#include <source_location>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// A sink of the asset package's log: caller's member name, source path and line, then the message.
using LogFunc = Engine::Delegate<void(const std::string&, const std::string&, int, const std::string&)>;

/// The asset package's own log. Its sinks write "[file:line@member]message" to the engine log until
/// the game installs its own (SetLogFunc). Any thread may log.
class Log {
public:
    /// Replaces the four sinks; a null one drops the lines of its level. A native sink runs on the
    /// thread that logs. A script function runs on the main thread only: a line from another thread
    /// waits for the main thread's next drain, and the lines of all four levels reach the script sinks
    /// in the order they were logged. Once the script environment of a sink is gone, its level goes
    /// back to the last native sink set for it (at first the engine-log default).
    static void SetLogFunc(LogFunc aDebugLog, LogFunc aInfoLog, LogFunc aWarnLog, LogFunc aFatalLog);
    static void Info(const std::string& aMsg, std::source_location aWhere = std::source_location::current());
    static void Warn(const std::string& aMsg, std::source_location aWhere = std::source_location::current());
    static void Fatal(const std::string& aMsg, std::source_location aWhere = std::source_location::current());

    static void DebugLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                 const std::string& aMsg);
    static void WarnLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                const std::string& aMsg);
    static void FatalLogToEngine(const std::string& aMember, const std::string& aPath, int aLine,
                                 const std::string& aMsg);
};

}  // namespace Quorvalin::AssetManager
