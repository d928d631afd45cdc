#pragma once

#include <string>

#include "base/Markers.h"

namespace Quorvalin::Game {

/// What the command line asks for.
struct QV_NO_SCRIPT LaunchOptions {
    std::string package;
    std::string data;
    bool headless = false;
    std::string size = "1280x720";
    int frames = -1;        ///< quit after this many frames; below 0, run until the game quits
    double fixedDelta = 0;  ///< seconds of game time per frame; 0 paces by the clock
    std::string screenshot;
};

/// Starts a game from its package and runs frames until it quits.
class QV_NO_SCRIPT Launcher {
public:
    /// Runs the game; returns the process's exit status: the scripts' Quit code, 0 after --frames or
    /// a quit signal, 2 with one clear line on standard error when there is nothing to start.
    static int Run(const LaunchOptions& aOptions);
    /// Asks for an orderly quit at the next frame. Safe from a signal handler.
    static void RequestQuit();
};

}  // namespace Quorvalin::Game
