#include "host/app/Launcher.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>

#include "base/Dispatch.h"
#include "host/app/App.h"
#include "host/app/GameContent.h"
#include "host/app/JsGlobalState.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Game {
namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t gQuitRequested = 0;

int NothingToStart(const std::string& aWhy) {
    std::fprintf(stderr, "quorvalin: nothing to start: %s\n", aWhy.c_str());
    return 2;
}

/// The start scene: one persistent object with the application component, which starts the rest.
/// Scene "Main", which the restart entries load, is empty unless the game registered its own.
void LoadStartScene() {
    if (!Engine::SceneManager::HasScene(App::MainSceneName))
        Engine::SceneManager::RegisterScene(App::MainSceneName, R"({"objects": []})");
    Engine::SceneManager::RegisterScene(
        "Start", R"({"objects": [{"name": "App", "components": [{"type": "Quorvalin.Game.App"}]}]})");
    Engine::SceneManager::LoadScene("Start");
}

}  // namespace

void Launcher::RequestQuit() { gQuitRequested = 1; }

int Launcher::Run(const LaunchOptions& aOptions) {
    if (!aOptions.screenshot.empty())
        return NothingToStart("this build draws nothing, so it cannot save " + aOptions.screenshot);
    if (!std::regex_match(aOptions.size, std::regex(R"([1-9][0-9]{0,4}x[1-9][0-9]{0,4})")))
        return NothingToStart("--size takes WIDTHxHEIGHT, not " + aOptions.size);
    const fs::path package(aOptions.package);
    std::error_code error;
    if (!fs::is_directory(package, error))
        return NothingToStart(fs::exists(package, error) ? aOptions.package + " is not a package folder"
                                                         : "there is no package at " + aOptions.package);
    if (!fs::is_regular_file(package / "bundles" / "scripts" / "Game" / "Game.js", error))
        return NothingToStart(aOptions.package + " has no entry module bundles/scripts/Game/Game.js");
    fs::create_directories(aOptions.data, error);
    if (error) return NothingToStart("cannot make the data folder " + aOptions.data + ": " + error.message());

    Engine::MainThread::Adopt();
    Engine::Application::DataPath(fs::absolute(aOptions.data).string());
    if (aOptions.fixedDelta > 0) Engine::FrameLoop::FixedFrameDelta(aOptions.fixedDelta);
    IGameContent::Install(std::make_shared<PackageFolderContent>(package, fs::absolute(aOptions.data)));
    LoadStartScene();

    int status = 0;
    for (int frame = 0; !Engine::Application::IsQuitting(); ++frame) {
        if (gQuitRequested) Engine::Application::Quit(0);
        if (aOptions.frames >= 0 && frame >= aOptions.frames) break;
        Engine::FrameLoop::Step();
        const auto& scripts = Framework::JsIntegration::JsGlobalState::Instance();
        if (!scripts.EntryError().empty()) {
            Engine::EngineLog::Error(scripts.EntryError(), scripts.EntryStack());
            status = 1;
            break;
        }
    }
    if (status == 0) status = Engine::Application::ExitCode();
    Engine::Application::NotifyQuit();
    Engine::FrameLoop::Reset();
    IGameContent::Install(nullptr);
    Engine::ScriptEnvironment::Shutdown();
    Engine::ThreadPool::Shared().Shutdown();
    return status;
}

}  // namespace Quorvalin::Game
