// quorvalin: the command line, nothing else.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/app/Launcher.h"

namespace {

// Has the signature std::signal asks for. It runs in the middle of whatever the program is doing,
// so the launcher call must stay within what a signal handler may do.
void RequestQuit(int) { Quorvalin::Game::Launcher::RequestQuit(); }

}  // namespace

int main(int argc, char** argv) {
    Quorvalin::Game::LaunchOptions options;
    CLI::App cli{"quorvalin: runs a game from its package"};
    // Options are bound by reference: the fields of `options` are filled during the parse below,
    // not here.
    cli.add_option("--package", options.package, "the game's package: a folder, or a zip with it under assets/")
        ->required();
    cli.add_option("--data", options.data, "the writable folder: Logs/, res/ (hot-fix), preferences")->required();
    cli.add_flag("--headless", options.headless, "run without a window");
    cli.add_option("--size", options.size, "window or picture size, WxH")->default_val("1280x720");
    cli.add_option("--frames", options.frames, "quit after this many frames");
    cli.add_option("--fixed-delta", options.fixedDelta, "every frame is this long in game time; no pacing");
    cli.add_option("--screenshot", options.screenshot, "save the last frame as this PNG file");
    // On a bad command line or --help this macro returns from main with CLI11's exit code, so
    // neither the signal handlers nor the launcher is reached.
    CLI11_PARSE(cli, argc, argv);

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    return Quorvalin::Game::Launcher::Run(options);
}
