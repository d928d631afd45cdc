#pragma once

#include <cstdint>

namespace Quorvalin::Game::Shared {

/// The sound manager's state of a bank. When an event is held by several banks, the higher value
/// wins.
enum class EBankState : int32_t {
    NONE = 0,     ///< never stored
    UNLOAD = 1,   ///< unloaded through UnloadBank
    LOADING = 2,  ///< an asynchronous load started and has not completed with success
    LOADED = 3,   ///< loaded synchronously, or an asynchronous load succeeded
};

}  // namespace Quorvalin::Game::Shared
