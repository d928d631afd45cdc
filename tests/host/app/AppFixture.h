#pragma once
// The application launched from the start scene over a packed game, for the app tests.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Packer.h"
#include "base/Dispatch.h"
#include "host/app/App.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/log/Log.h"
#include "host/core/paths/EnvPath.h"
#include "host/services/Platform.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Game::Testing {

namespace fs = std::filesystem;

/// A game package folder, the real SDK library recording to a file, and the start scene loaded as
/// the launcher loads it; frames are stepped on a clock of the test's own.
class AppTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::EngineLog::ConsoleOutput(false);
        Engine::Time::SetClock([this] { return mClock; });
        Engine::FrameLoop::Reset();
        Engine::MainThread::Drain();
        mFolder = fs::temp_directory_path() / ("qv-app-" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "data");
        std::ofstream(mFolder / "sdk.json") << R"({"recordFile": "records.jsonl"})";
        setenv("QUORVALIN_SDK_CONFIG", (mFolder / "sdk.json").c_str(), 1);
        Engine::Application::DataPath((mFolder / "data").string());
        Framework::Log::ResetSettings();
        Framework::Log::OutputToConsole(true);
        {
            std::lock_guard guard(mLock);
            mLog.clear();
            mErrors = 0;
        }
        Engine::EngineLog::MessageLogged.Add(
            Engine::Delegate<void(std::string, std::string, Engine::LogType)>::Bind(this, &AppTest::Capture));
        Framework::Enviornment::EnvPath::SetPackageRoot((mFolder / "pkg").string());
    }

    void TearDown() override {
        Engine::Application::NotifyQuit();
        Engine::FrameLoop::Reset();
        Framework::AssetMgr::DestroyInstance();
        Platform::destroyPlatform();
        Engine::EngineLog::MessageLogged.Clear();
        Engine::Time::SetClock(nullptr);
        Engine::EngineLog::ConsoleOutput(true);
        unsetenv("QUORVALIN_SDK_CONFIG");
        fs::remove_all(mFolder);
    }

    /// Writes the entry module Game/Game.js and packs the game.
    void Game(const std::string& aScript) {
        fs::create_directories(mFolder / "game/bundles/scripts/Game");
        std::ofstream(mFolder / "game/bundles/scripts/Game/Game.js") << aScript;
        fs::remove_all(mFolder / "pkg");
        ASSERT_TRUE(Pack::Pack({(mFolder / "game").string(), (mFolder / "pkg").string(), "1.0.0", "", false, ""}).ok);
    }
    /// A game whose Start logs "started" and runs `aStart` with `app` and `host` in scope.
    void GameStarting(const std::string& aStart) {
        Game(
            "const host = require('host');\n"
            "exports.default = { Init() {}, Start() {\n"
            "  const app = host.Quorvalin.Game.App.Instance;\n"
            "  console.log('started');\n" +
            aStart + "\n} };\n");
    }
    void Launch() {
        Engine::SceneManager::RegisterScene(App::MainSceneName, R"({"objects": []})");
        Engine::SceneManager::RegisterScene(
            "Start", R"({"objects": [{"name": "App", "components": [{"type": "Quorvalin.Game.App"}]}]})");
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Start"));
    }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            mClock += 0.02;
            Engine::FrameLoop::RunFrame(0.02);
        }
    }
    /// Messages that contain `aText`, in order.
    int Count(const std::string& aText) const {
        std::lock_guard guard(mLock);
        int count = 0;
        for (const auto& line : mLog) count += line.find(aText) != std::string::npos;
        return count;
    }
    /// Messages that end with `aText` (a host line's message after its prefix).
    int CountEnding(const std::string& aText) const {
        std::lock_guard guard(mLock);
        int count = 0;
        for (const auto& line : mLog) count += line.ends_with(aText);
        return count;
    }
    /// Position of the first message containing `aText` after position `aAfter`; -1 when none.
    int Find(const std::string& aText, int aAfter = -1) const {
        std::lock_guard guard(mLock);
        for (int i = aAfter + 1; i < static_cast<int>(mLog.size()); ++i)
            if (mLog[i].find(aText) != std::string::npos) return i;
        return -1;
    }
    bool AnyError() const {
        std::lock_guard guard(mLock);
        return mErrors > 0;
    }
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        std::ifstream in(mFolder / "records.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto record = nlohmann::json::parse(line);
            if (record["kind"] == "analytics") tags.push_back(record["args"]["eventName"]);
        }
        return tags;
    }

    fs::path mFolder;

private:
    void Capture(std::string aText, std::string, Engine::LogType aType) {
        std::lock_guard guard(mLock);
        mErrors += aType == Engine::LogType::Error;
        mLog.push_back(std::move(aText));
    }

    double mClock = 10;
    mutable std::mutex mLock;
    std::vector<std::string> mLog;
    int mErrors = 0;
};

/// The same on the headless surface of `aWidth` x `aHeight` pixels, with SDL's input and an event
/// system, for tests that press through the window.
class AppWindowTest : public AppTest {
protected:
    AppWindowTest(int aWidth, int aHeight) : mWidth(aWidth), mHeight(aHeight) {}
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Engine::GraphicsDevice::Open(mWidth, mHeight, true));
        Engine::Input::Reset();
        Engine::Input::Install();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto events = std::make_shared<Engine::SceneObject>("events");
        events->Add<Engine::EventSystem>();
        events->KeepOnSceneLoad(true);
    }
    void TearDown() override {
        AppTest::TearDown();
        Engine::Input::Reset();
        Engine::Shader::UnloadAll();
        Engine::GraphicsDevice::Close();
    }
    /// A mouse motion, or a left-button press or release, at window pixel (x, y), y down from the top.
    static void PushMouse(uint32_t aType, int aX, int aY) {
        SDL_Event e{};
        e.type = aType;
        if (aType == SDL_MOUSEMOTION) {
            e.motion.x = aX;
            e.motion.y = aY;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = aType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = aX;
            e.button.y = aY;
        }
        SDL_PushEvent(&e);
    }

    const int mWidth;
    const int mHeight;
};

}  // namespace Quorvalin::Game::Testing
