#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Packer.h"
#include "ScriptEngineSupport.h"
#include "base/Dispatch.h"
#include "base/Object.h"
#include "base/TypeInfo.h"
#include "host/app/App.h"
#include "host/app/JsGlobalState.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/frame/Timer.h"
#include "host/core/log/Log.h"
#include "host/core/paths/EnvPath.h"
#include "host/services/Platform.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Game::Testing {
namespace {

using Engine::Testing::NoModules;
using Engine::Testing::ScriptEngineShutdown;

namespace fs = std::filesystem;
using Framework::JsIntegration::JsGlobalState;

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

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

const std::vector<std::string> kLaunchTags = {"EngineAwake",     "EngineStart", "EngineDelayStart",
                                              "AssetMgrInitEnd", "GuiInitEnd",  "JSInitStart"};

TEST_F(AppTest, StartsInTheGivenOrderOverThreeStagesWithNoSettingsFile) {
    Game(
        "exports.default = { Init() { console.log('entry init ' + ENGINE_EDITOR + ENGINE_ANDROID + ENGINE_IOS); },"
        "  Start() { console.log('entry start ' + typeof native.lzma); } };");
    Launch();
    ASSERT_NE(App::Instance, nullptr);
    EXPECT_EQ(Tags(), std::vector<std::string>{"EngineAwake"});
    Frames(1);  // first frame: the delayed stage waits for one fixed step of game time
    EXPECT_EQ(Tags(), (std::vector<std::string>{"EngineAwake", "EngineStart"}));
    EXPECT_EQ(Count("App Start."), 0);
    Frames(2);
    EXPECT_EQ(Tags(), kLaunchTags);
    const int settings = Find("Load AppConfig Finish.");
    const int start = Find("App Start. AppVersion:0.0.0 ConfVersion:0.0.0 debugHost:False, debugBuild:", settings);
    const int initialize = Find("App.Initialize", start);
    const int init = Find("entry init falsetruefalse", initialize);
    const int entry = Find("entry start object", init);
    EXPECT_TRUE(settings >= 0 && start > settings && initialize > start && init > initialize && entry > init);
    EXPECT_GT(App::Instance->LaunchRunInitScriptTime, 0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
    // The application object outlives the loads of scene "Main" that restarts make.
    ASSERT_TRUE(Engine::SceneManager::LoadScene(App::MainSceneName));
    EXPECT_FALSE(App::Instance->IsDestroyed());
}

TEST_F(AppTest, RestartEntriesTearDownAndStartAgainOrStayEmpty) {
    struct Case {
        const char* name;
        void (*entry)(App&, const fs::path&);
        int starts;
    };
    const Case cases[] = {
        {"ResetToLaunch", [](App& aApp, const fs::path&) { aApp.ResetToLaunch(); }, 2},
        {"ResetAndCleanToLaunch", [](App& aApp, const fs::path& aDir) { aApp.ResetAndCleanToLaunch(aDir.string()); },
         2},
        {"ResetToEmpty", [](App& aApp, const fs::path&) { aApp.ResetToEmpty(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameStarting(
            "app.TsAppDestroy = () => console.log('destroying');"
            "app.RegisterTsEventNotify(() => console.log('notified'));");
        const fs::path dir = mFolder / "data/res";
        fs::create_directories(dir);
        Launch();
        Frames(3);
        ASSERT_EQ(Count("started"), 1);
        const int updates = static_cast<int>(Framework::MainLoop::Instance().OnUpdate.Count());
        const auto tags = Tags();
        c.entry(*App::Instance, dir);
        Frames(2);
        EXPECT_EQ(Count("destroying"), 1);
        EXPECT_EQ(Count("started"), c.starts);
        EXPECT_EQ(JsGlobalState::Instance().JsEnv() != nullptr, c.starts == 2);
        // Staying empty leaves out the network pump and the environment's tick until a restart.
        EXPECT_EQ(static_cast<int>(Framework::MainLoop::Instance().OnUpdate.Count()), updates - 2 * (c.starts == 1));
        EXPECT_EQ(fs::exists(dir), c.starts == 1 || std::string(c.name) == "ResetToLaunch");
        EXPECT_EQ(Tags(), tags);    // launch tags go once per process
        App::Instance->TsNotify();  // only what the new scripts registered
        EXPECT_EQ(Count("notified"), c.starts - 1);
        EXPECT_FALSE(AnyError());
    }
    // From empty, a full restart still works.
    App::Instance->ResetToLaunch();
    EXPECT_EQ(Count("started"), 2);
}

TEST_F(AppTest, TwoDelayedResetsInOneFrameMakeOneResetNextFrame) {
    // ScriptVersion lives on the host object, so the restarted scripts see that they already reset.
    GameStarting(
        "app.TsAppUpdate = () => { if (app.ScriptVersion === 2) {"
        "  app.ScriptVersion = 3; app.ResetToLaunchDelayed(); app.ResetToLaunchDelayed(); } };");
    Launch();
    for (int frame = 0; frame < 10 && CountEnding("]ResetToLaunchDelayed") == 0; ++frame) Frames(1);
    EXPECT_EQ(CountEnding("]ResetToLaunchDelayed"), 2);
    EXPECT_EQ(CountEnding("]ResetToLaunch"), 0);
    Frames(1);
    EXPECT_EQ(CountEnding("]ResetToLaunch"), 1);
    EXPECT_EQ(Count("started"), 2);
    Frames(3);
    EXPECT_EQ(Count("started"), 2);
    EXPECT_FALSE(AnyError());
}

TEST_F(AppTest, AResetFromInsideAScriptCallOrATimerActionIsSafe) {
    const char* const resets[] = {
        // from the frame callback, with more script after the call
        "app.TsAppUpdate = () => { if (app.ScriptVersion === 2) { app.ScriptVersion = 3; app.ResetToLaunch(); } };",
        // from the entry itself: the restart runs inside the old environment's Start
        "if (app.ScriptVersion === 2) { app.ScriptVersion = 3; app.ResetToLaunch(); }",
        // from a frame timer's action
        "if (app.ScriptVersion === 2) { app.ScriptVersion = 3;"
        "  host.Quorvalin.Framework.Timer.Execute(() => app.ResetToLaunch(), 0, 1, false, 1); }",
        // from a promise job that the environment's tick runs
        "if (app.ScriptVersion === 2) { app.ScriptVersion = 3; Promise.resolve().then(() => app.ResetToLaunch()); }",
    };
    for (const char* reset : resets) {
        SCOPED_TRACE(reset);
        TearDown();
        SetUp();
        GameStarting(std::string(reset) + "\napp.TsAppLateUpdate = () => console.log('late ' + app.ScriptVersion);");
        Launch();
        Frames(3);
        const size_t updates = Framework::MainLoop::Instance().OnUpdate.Count();
        Frames(3);
        EXPECT_EQ(Count("started"), 2);
        EXPECT_GT(Count("late 3"), 0);                                         // the new environment's callbacks run
        EXPECT_EQ(Framework::MainLoop::Instance().OnUpdate.Count(), updates);  // ticked once per frame
        Engine::ScriptEnvironment::CollectGarbage();
        EXPECT_EQ(Engine::ScriptEnvironment::LiveCount(), 1);
        EXPECT_FALSE(AnyError());
    }
}

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}
int Threads() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST_F(AppTest, TwoHundredRestartsLeaveDescriptorsThreadsAndObjectsFlat) {
    GameStarting(
        "app.TsAppUpdate = () => {};"
        "const stream = new native.OutFileStream('" +
        (mFolder / "data/out.txt").string() +
        "', true); stream.write('x');"
        "host.Quorvalin.Framework.Timer.Execute(() => {}, 1, 0, false, 1);");
    Launch();
    Frames(3);
    auto measure = [] {
        Engine::ScriptEnvironment::CollectGarbage();
        return std::vector<int64_t>{OpenDescriptors(), Threads(), Engine::Object::LiveCount(),
                                    Engine::ScriptEnvironment::LiveCount()};
    };
    for (int i = 0; i < 5; ++i) {  // pools and first-use caches fill up
        App::Instance->ResetToLaunch();
        Frames(1);
    }
    const auto before = measure();
    for (int i = 0; i < 200; ++i) {
        App::Instance->ResetToLaunch();
        Frames(1);
    }
    EXPECT_EQ(measure(), before);  // descriptors, threads, live objects, environments
    EXPECT_EQ(Count("started"), 206);
}

TEST_F(AppTest, AThrowingEntryIsReportedWithItsPlaceAndARestartRecovers) {
    Game("exports.default = { Init() {\n  throw new Error('entry broke'); }, Start() {} };");
    Launch();
    const size_t updates = Framework::MainLoop::Instance().OnUpdate.Count();
    Frames(3);
    const std::string& error = JsGlobalState::Instance().EntryError();
    EXPECT_NE(error.find("entry broke"), std::string::npos) << error;
    EXPECT_NE(error.find("Game/Game.js:2"), std::string::npos) << error;
    EXPECT_GT(Count("entry broke"), 0);  // the timer that ran the delayed stage logged it
    // The environment is not ticked: only the timers', the reports' and the network pump's handlers joined.
    EXPECT_EQ(Framework::MainLoop::Instance().OnUpdate.Count(), updates + 3);
    GameStarting("");
    App::Instance->ResetToLaunch();
    EXPECT_TRUE(JsGlobalState::Instance().EntryError().empty());
    EXPECT_EQ(Count("started"), 1);
}

TEST_F(AppTest, PauseResumeAndLowMemoryReachTheScripts) {
    GameStarting(
        "app.TsAppPause = (p) => console.log('paused ' + p);"
        "app.TsMemoryWarning = () => console.log('low memory');");
    Launch();
    Frames(3);
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    Engine::Application::NotifyLowMemory();
    const int pause = Find("Application will parse");
    const int paused = Find("paused true", pause);
    const int resume = Find("Application resumed", paused);
    EXPECT_TRUE(pause >= 0 && paused > pause && resume > paused && Find("paused false", resume) > resume);
    EXPECT_EQ(Count("low memory"), 1);
}

TEST(AppExceptionText, NamesTypeMessageAndStackOrSaysNull) {
    EXPECT_EQ(App::GetExceptionMsg(nullptr), "null exception.");
    EXPECT_EQ(App::GetExceptionMsg(std::make_exception_ptr(42)), "null exception.");
    const std::string text = App::GetExceptionMsg(std::make_exception_ptr(std::out_of_range("index 7")));
    EXPECT_TRUE(text.starts_with("Exception Begin\n[Time]:")) << text;
    EXPECT_NE(text.find("\n[Type]:std::out_of_range\n[Message]:index 7\n[StackTrace]:"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nException End\n")) << text;
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
