#pragma once

#include <cstdint>

namespace Quorvalin::Tools {

/// Kinds of the lines that the developer console shows; the engine's info, warning and error
/// messages arrive as Log, Warning and Error.
enum class ConsoleLogType : int32_t {
    Error = 0,   ///< pauses the game and opens the console
    Assert = 1,  ///< pauses the game and opens the console
    Warning = 2,
    Log = 3,
    Exception = 4,  ///< pauses the game and opens the console
};

}  // namespace Quorvalin::Tools
