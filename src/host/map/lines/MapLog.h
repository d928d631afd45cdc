#pragma once

#include <source_location>
#include <string>

#include "base/Markers.h"

namespace Quorvalin::SlgTerrain {

/// The map's diagnostics in the engine log, as "[file:line@member]message". Debug lines are left out
/// of release builds; Fatal lines go out as errors.
class QV_NO_SCRIPT MapLog {
public:
    static void Debug(const std::string& aFile, const std::string& aMessage,
                      std::source_location aWhere = std::source_location::current());
    static void Warn(const std::string& aFile, const std::string& aMessage,
                     std::source_location aWhere = std::source_location::current());
    static void Fatal(const std::string& aFile, const std::string& aMessage,
                      std::source_location aWhere = std::source_location::current());
};

}  // namespace Quorvalin::SlgTerrain
