#pragma once

namespace Quorvalin::Game {

/// The game's side of the UI-automation server: starts it and adds the methods that reach the
/// application, the platform SDK, the log and the scripts. Main thread only.
class Velkor {
public:
    /// Starts the server on `aPort` of the loopback address, makes its dumps of UI nodes and adds
    /// the game's methods; nothing when `aPort` is 0 or less.
    static void Init(int aPort);
};

}  // namespace Quorvalin::Game
