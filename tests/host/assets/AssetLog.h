/*
 * Turns the asset package's log into strings such as "warn text" by installing four sinks for as
 * long as the object lives. The sinks hold this, so the object must not be copied or moved.
 */
#pragma once

#include <string>
#include <vector>

#include "host/assets/core/Log.h"

namespace Quorvalin::AssetManager {

/// Captures the asset package's log for one test.
class CapturedLog {
public:
    CapturedLog() {
        auto sink = [this](const char* aLevel) {
            return [this, aLevel](const std::string&, const std::string&, int, const std::string& aMsg) {
                lines.push_back(std::string(aLevel) + " " + aMsg);
            };
        };
        Log::SetLogFunc(sink("debug"), sink("info"), sink("warn"), sink("fatal"));
    }
    ~CapturedLog() {
        // The engine's sinks go in here, whatever was installed before the capture.
        Log::SetLogFunc(&Log::DebugLogToEngine, &Log::DebugLogToEngine, &Log::WarnLogToEngine, &Log::FatalLogToEngine);
    }
    bool Has(const std::string& aLine) const {
        for (auto& line : lines)
            if (line == aLine) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace Quorvalin::AssetManager
