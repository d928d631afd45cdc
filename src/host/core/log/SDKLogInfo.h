#pragma once

#include <string>

namespace Quorvalin::Framework {

/// One error report on its way to the platform SDK's log call.
struct SDKLogInfo {
    /// "host" for host lines and engine errors, "js" for script lines.
    std::string env;
    /// The report's name and rate-limit key: "path:line" of a host line, the script's name for a
    /// script line, "host Exception" for an engine error.
    std::string name;
    /// The whole line as written (an engine error: its message, a line end and its stack).
    std::string detail;
    /// The hot-fix version when the report was queued.
    std::string scriptVersion;
};

}  // namespace Quorvalin::Framework
