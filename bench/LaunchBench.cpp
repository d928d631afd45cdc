// Launch cost: quorvalin from its start to the first frame of a game's scripts, against a program
// that starts the same libraries bare (a window with a GL ES context, one frame, the script engine
// with one realm that runs one script). Each is a process of its own, timed from spawn to exit.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bench.h"
#include "Packer.h"

extern char** environ;

namespace Quorvalin::Bench {
namespace {

namespace fs = std::filesystem;

// Resolves the running program through Linux's /proc, whatever the working directory is.
fs::path SelfPath() { return fs::read_symlink("/proc/self/exe"); }

/// Nanoseconds from spawning `aArgs` to its exit; throws when it does not end with 0.
double TimeProcess(const std::vector<std::string>& aArgs) {
    // The pointers borrow the strings of aArgs, which outlive the spawn, and the list must end
    // with a null pointer.
    std::vector<char*> argv;
    for (const auto& arg : aArgs) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error are discarded, so its messages do not mix with the
    // bench's own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Does not search PATH, so the first argument has to be a path. Failure comes back as the
    // return value, not through errno.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + aArgs[0]);
    int status = 0;
    // Blocks until the child has ended, so the time includes its shutdown as well as its start.
    waitpid(pid, &status, 0);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal counts as failed too, so a crash is never taken for a quick
    // launch.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(aArgs[0] + " did not end with 0");
    return ns;
}

/// A packed one-file game that quits from its first frame callback.
class FirstFrameGame {
public:
    FirstFrameGame() {
        mRoot = Scratch() / "launch";
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "content/bundles/scripts/Game");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely written before packing. Start installs a callback that quits with code 0, the
        // exit code TimeProcess demands.
        std::ofstream(mRoot / "content/bundles/scripts/Game/Game.js")
            << "const host = require('host');\n"
               "exports.default = { Init() {}, Start() {\n"
               "  host.Quorvalin.Game.App.Instance.TsAppUpdate = () => host.Engine.Application.Quit(0);\n"
               "} };\n";
        if (!Pack::Pack(
                 {(mRoot / "content").string(), (mRoot / "pkg").string(), "1.0.0", "", false, Pack::StockResources()})
                 .ok)
            throw std::runtime_error("the launch game does not pack");
    }
    ~FirstFrameGame() { fs::remove_all(mRoot); }

    double Launch() {
        // Each launch starts without the data folder of the one before. The removal is not timed,
        // since the clock starts inside TimeProcess.
        fs::remove_all(mRoot / "data");
        return TimeProcess({(SelfPath().parent_path() / "quorvalin").string(), "--package", (mRoot / "pkg").string(),
                            "--data", (mRoot / "data").string(), "--headless", "--fixed-delta", "0.01"});
    }

private:
    fs::path mRoot;
};

FirstFrameGame& Game() {
    // Packed on first use and shared by later launches. TimeProcess keeps its own clock, so
    // packing never enters a measurement.
    static FirstFrameGame game;
    return game;
}

}  // namespace

// Does its work in the process that calls it, which the goal starts anew for each measurement, so
// library start-up is paid each time. Any step that fails ends it with 1, and TimeProcess turns
// that into an exception.
int BareLaunch() {
    // Must come before the video subsystem starts, and the override priority wins over a driver
    // named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    // The attributes have to be set before the window is created, because its pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A failed window leaves the context null as well, so one check covers both.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);

    if (!JS_Init()) return 1;
    JSContext* cx = JS_NewContext(JS::DefaultHeapMaxBytes);
    // Has to run before the first global object is created.
    if (!cx || !JS::InitSelfHostedCode(cx)) return 1;
    static const JSClass kGlobal = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};
    // Declared outside the block below, which ends the roots and the realm before the context is
    // destroyed.
    bool ran = false;
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobal, nullptr, JS::FireOnNewGlobalHook, options));
        JSAutoRealm realm(cx, global);
        const char script[] = "({ Init() {}, Start() { return 1; } }).Start()";
        JS::SourceText<mozilla::Utf8Unit> source;
        JS::CompileOptions compile(cx);
        JS::RootedValue result(cx);
        // The length leaves out the terminating zero, and Borrowed leaves the local array's
        // ownership here. Start returns 1, so an int32 result shows that the script really ran.
        ran = source.init(cx, script, sizeof script - 1, JS::SourceOwnership::Borrowed) &&
              JS::Evaluate(cx, compile, source, &result) && result.isInt32();
    }
    // The context must be gone before the engine shuts down.
    JS_DestroyContext(cx);
    JS_ShutDown();
    // The GL context goes before the window it was made for.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ran ? 0 : 1;
}

std::vector<Goal> LaunchGoals() {
    // Both sides go through TimeProcess, so each carries the same cost of spawning and waiting.
    // The reference starts this very program again with --bare-launch.
    return {
        {"launch to the first script frame vs the bare libraries", 2.0, [] { return Game().Launch(); },
         [] { return TimeProcess({SelfPath().string(), "--bare-launch"}); }},
    };
}

}  // namespace Quorvalin::Bench
