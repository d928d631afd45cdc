#include "host/app/Launcher.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>

#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/FolderModuleLoader.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/script/ScriptError.h"

namespace Quorvalin::Game {
namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t gQuitRequested = 0;

int NothingToStart(const std::string& aWhy) {
    std::fprintf(stderr, "quorvalin: nothing to start: %s\n", aWhy.c_str());
    return 2;
}

void LogScriptLine(int aLevel, const std::string& aText) {
    if (aLevel >= 3) {
        Engine::EngineLog::Error(aText);
    } else if (aLevel == 2) {
        Engine::EngineLog::Warning(aText);
    } else {
        Engine::EngineLog::Info(aText);
    }
}

/// The entry: the default export of "Game/Game", its Init, then its Start.
void StartScripts(Engine::ScriptEnvironment& aEnv) {
    aEnv.Eval("global.ENGINE_EDITOR = false", "chunk");
    aEnv.Eval("global.ENGINE_ANDROID = true", "chunk");
    aEnv.Eval("global.ENGINE_IOS = false", "chunk");
    aEnv.Eval("var Game = require('Game/Game').default;\nGame.Init();\nGame.Start();", "chunk");
}

}  // namespace

void Launcher::RequestQuit() { gQuitRequested = 1; }

int Launcher::Run(const LaunchOptions& aOptions) {
    if (!std::regex_match(aOptions.size, std::regex(R"([1-9][0-9]{0,4}x[1-9][0-9]{0,4})")))
        return NothingToStart("--size takes WIDTHxHEIGHT, not " + aOptions.size);
    const fs::path package(aOptions.package);
    std::error_code error;
    if (!fs::is_directory(package, error))
        return NothingToStart(fs::exists(package, error) ? aOptions.package + " is not a package folder"
                                                         : "there is no package at " + aOptions.package);
    const fs::path scripts = package / "bundles" / "scripts";
    if (!fs::is_regular_file(scripts / "Game" / "Game.js", error))
        return NothingToStart(aOptions.package + " has no entry module bundles/scripts/Game/Game.js");
    fs::create_directories(aOptions.data, error);
    if (error) return NothingToStart("cannot make the data folder " + aOptions.data + ": " + error.message());

    const auto cross = aOptions.size.find('x');
    const int width = std::stoi(aOptions.size.substr(0, cross));
    const int height = std::stoi(aOptions.size.substr(cross + 1));

    Engine::MainThread::Adopt();
    // A window when there is a display and --headless is not given; otherwise the offscreen surface.
    if (!Engine::GraphicsDevice::Open(width, height, aOptions.headless) && !aOptions.screenshot.empty())
        return NothingToStart("no graphics device to draw " + aOptions.screenshot + " with");
    Engine::Application::DataPath(fs::absolute(aOptions.data).string());
    if (aOptions.fixedDelta > 0) Engine::FrameLoop::FixedFrameDelta(aOptions.fixedDelta);
    Engine::ScriptEnvironment::SetConsoleSink(LogScriptLine);

    int status = 0;
    {
        Engine::ScriptEnvironment env(
            Engine::ScriptEnvironment::Options{std::make_shared<Engine::FolderModuleLoader>(scripts)});
        env.OnUnhandledRejection([](const std::string& aMessage, const std::string& aStack) {
            Engine::EngineLog::Error("unhandled promise rejection: " + aMessage, aStack);
        });
        try {
            StartScripts(env);
            for (int frame = 0; !Engine::Application::IsQuitting(); ++frame) {
                if (gQuitRequested) Engine::Application::Quit(0);
                if (aOptions.frames >= 0 && frame >= aOptions.frames) break;
                Engine::FrameLoop::Step();
                env.Tick();
            }
            status = Engine::Application::ExitCode();
            if (!aOptions.screenshot.empty()) {
                if (Engine::GraphicsDevice::SaveScreenshot(aOptions.screenshot))
                    Engine::EngineLog::Info("screenshot saved to " + fs::absolute(aOptions.screenshot).string());
                else if (status == 0)
                    status = 1;
            }
        } catch (const Engine::ScriptError& e) {
            Engine::EngineLog::Error(std::string(e.what()) + " (" + e.File() + ":" + std::to_string(e.Line()) + ")",
                                     e.ScriptStack());
            status = 1;
        }
        Engine::Application::NotifyQuit();
        env.Dispose();
    }
    Engine::FrameLoop::Reset();
    Engine::GraphicsDevice::Close();
    Engine::ScriptEnvironment::Shutdown();
    Engine::ThreadPool::Shared().Shutdown();
    return status;
}

}  // namespace Quorvalin::Game
