#pragma once

#include <cstdint>

namespace Engine {

/// Severity of an engine log message.
enum class LogType : uint8_t {
    Info,     ///< written to standard output
    Warning,  ///< written to standard error
    Error,    ///< written to standard error
};

}  // namespace Engine
