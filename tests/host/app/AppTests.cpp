/*
 * Launches the application over small games whose entry script is written inline, steps frames by
 * hand, and judges the outcome from the outside. The scripts report through console.log, so most
 * checks count or order captured log lines; others read the SDK's record file, the handler counts
 * of MainLoop and the number of live environments. A test first packs its game, then calls Launch,
 * then runs frames, because start-up is spread over several frames. Application, MainLoop and
 * script state are global to the process, so tests that loop over cases run TearDown and SetUp
 * between them. The fatal exception case needs a process of its own, which the test binary starts
 * by running itself again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "ChildProcess.h"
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
#include "platform/engine/bundle/AssetBundle.h"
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

// GoogleTest takes ownership of the environment, so nothing here deletes it. The constant exists
// only to make the registration run during static initialisation, before any test starts.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

// Analytics events of one complete launch, in the order they are recorded. Tests compare the whole
// vector, so a missing, repeated or reordered event fails.
const std::vector<std::string> kLaunchTags = {"EngineAwake",     "EngineStart", "EngineDelayStart",
                                              "AssetMgrInitEnd", "GuiInitEnd",  "JSInitStart"};

// Steps through start-up one stage at a time: one tag right after the scene load, two after the
// first frame, all six after two more. The log then proves the order within the last stage.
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
    // Each search begins after the previous hit. A miss gives -1, which makes the next search
    // begin at the top of the log again, so the later positions alone prove nothing; the combined
    // comparison below is what catches a missing or misplaced line.
    const int settings = Find("Load AppConfig Finish.");
    const int start = Find("App Start. AppVersion:0.0.0 ConfVersion:0.0.0 debugHost:False, debugBuild:", settings);
    const int initialize = Find("App.Initialize", start);
    // The three platform flags are joined without separators: editor false, Android true, iOS
    // false.
    const int init = Find("entry init falsetruefalse", initialize);
    const int entry = Find("entry start object", init);
    EXPECT_TRUE(settings >= 0 && start > settings && initialize > start && init > initialize && entry > init);
    EXPECT_GT(App::Instance->LaunchRunInitScriptTime, 0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
    // The application object outlives the loads of scene "Main" that restarts make.
    ASSERT_TRUE(Engine::SceneManager::LoadScene(App::MainSceneName));
    EXPECT_FALSE(App::Instance->IsDestroyed());
}

// A plain bundle file of one text asset, as a game may open by itself.
fs::path WriteBundle(const fs::path& aPath) {
    static const char kText[] = "x";
    int error = 0;
    zip_t* zip = zip_open(aPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip reads the buffer only in zip_close, so the text must live until then. Length 1 leaves
    // out the terminating zero, and the last argument 0 tells libzip not to free the memory.
    zip_file_add(zip, "x.txt", zip_source_buffer(zip, kText, 1, 0), 0);
    zip_close(zip);
    return aPath;
}

// Runs the three reset entries through the same checks; a case differs only in the call it makes
// and in how often the game has started afterwards.
TEST_F(AppTest, RestartEntriesTearDownAndStartAgainOrStayEmpty) {
    struct Case {
        const char* name;
        void (*entry)(App&, const fs::path&);
        // Expected total of "started" lines, the launch included: 2 when the entry restarts the
        // game, 1 when it stays empty. The checks below derive their other expectations from it.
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
        // GoogleTest has already run SetUp once, so each case closes that fixture and opens a
        // fresh one with an empty log and folder. The last SetUp is paired with GoogleTest's own
        // TearDown.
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
        // Taken while the game runs, as the baseline for the handler count after the reset.
        const int updates = static_cast<int>(Framework::MainLoop::Instance().OnUpdate.Count());
        const auto tags = Tags();
        // A bundle opened outside the asset store is closed too, with what was loaded from it.
        auto own = Engine::AssetBundle::LoadFromFile(WriteBundle(mFolder / "own.bundle").string());
        ASSERT_NE(own, nullptr);
        auto ownAsset = own->LoadAsset("x.txt");
        c.entry(*App::Instance, dir);
        Frames(2);
        EXPECT_TRUE(own->IsUnloaded());
        EXPECT_TRUE(ownAsset->IsDestroyed());
        EXPECT_EQ(Count("destroying"), 1);
        EXPECT_EQ(Count("started"), c.starts);
        // An environment exists after the reset exactly when the entry restarts the game.
        EXPECT_EQ(JsGlobalState::Instance().JsEnv() != nullptr, c.starts == 2);
        // Staying empty leaves out the network pump and the environment's tick until a restart.
        EXPECT_EQ(static_cast<int>(Framework::MainLoop::Instance().OnUpdate.Count()), updates - 2 * (c.starts == 1));
        // Only ResetAndCleanToLaunch removes the folder passed to it; the other two must leave it
        // in place.
        EXPECT_EQ(fs::exists(dir), c.starts == 1 || std::string(c.name) == "ResetToLaunch");
        EXPECT_EQ(Tags(), tags);    // launch tags go once per process
        App::Instance->TsNotify();  // only what the new scripts registered
        // A restarted game has registered its callback anew and logs once (2 - 1); an emptied one
        // logs nothing (1 - 1). A callback left over from the old scripts would add one more line.
        EXPECT_EQ(Count("notified"), c.starts - 1);
        EXPECT_FALSE(AnyError());
    }
    // From empty, a full restart still works.
    App::Instance->ResetToLaunch();
    // The fixture is still that of the ResetToEmpty case, with one start logged. No frame runs in
    // between, so the restart has to run the scripts before ResetToLaunch returns.
    EXPECT_EQ(Count("started"), 2);
}

// A reset that comes this early must neither lose the pending start nor add a second one to it.
TEST_F(AppTest, ARestartAskedBeforeStartUpEndsStartsTheGameOnce) {
    // 0: before the first frame; 1: the delayed stage is scheduled and the reset clears its timer.
    for (int framesBefore : {0, 1}) {
        SCOPED_TRACE(framesBefore);
        TearDown();
        SetUp();
        GameStarting("");
        Launch();
        Frames(framesBefore);
        // Confirms that the delayed stage has not run yet; otherwise the reset below would be an
        // ordinary restart and the case would test nothing new.
        ASSERT_EQ(Framework::AssetMgr::Instance(), nullptr);
        App::Instance->ResetToLaunch();
        Frames(4);
        EXPECT_EQ(Count("App Start."), 1);
        EXPECT_EQ(Count("started"), 1);
        EXPECT_NE(JsGlobalState::Instance().JsEnv(), nullptr);
        EXPECT_FALSE(AnyError());
        // Started that way, the game restarts as usual.
        App::Instance->ResetToLaunch();
        EXPECT_EQ(Count("started"), 2);
        EXPECT_EQ(Count("App Start."), 1);
    }
}

// The delayed reset only marks the request: both calls are logged in the frame that makes them,
// and a single real reset follows in the next.
TEST_F(AppTest, TwoDelayedResetsInOneFrameMakeOneResetNextFrame) {
    // ScriptVersion lives on the host object, so the restarted scripts see that they already reset.
    GameStarting(
        "app.TsAppUpdate = () => { if (app.ScriptVersion === 2) {"
        "  app.ScriptVersion = 3; app.ResetToLaunchDelayed(); app.ResetToLaunchDelayed(); } };");
    Launch();
    // Stops right after the frame in which the script asks, so that the next checks see the state
    // between request and reset. Ten frames are the limit if the script never asks.
    for (int frame = 0; frame < 10 && CountEnding("]ResetToLaunchDelayed") == 0; ++frame) Frames(1);
    EXPECT_EQ(CountEnding("]ResetToLaunchDelayed"), 2);
    // Matching the end of the line matters here: a plain search for "]ResetToLaunch" would also
    // find the two "]ResetToLaunchDelayed" lines.
    EXPECT_EQ(CountEnding("]ResetToLaunch"), 0);
    Frames(1);
    EXPECT_EQ(CountEnding("]ResetToLaunch"), 1);
    EXPECT_EQ(Count("started"), 2);
    // Further frames would bring out a second reset if the duplicate request had been queued.
    Frames(3);
    EXPECT_EQ(Count("started"), 2);
    EXPECT_FALSE(AnyError());
}

// A reset replaces the environment while code of the old one may still be on the call stack. The
// four scripts reach that point by different routes, and ScriptVersion going from 2 to 3 keeps the
// restarted game from resetting again.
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
        // The late callback is set after the reset code, so in the entry case the old script goes
        // on running past its own restart.
        GameStarting(std::string(reset) + "\napp.TsAppLateUpdate = () => console.log('late ' + app.ScriptVersion);");
        Launch();
        Frames(3);
        // Read after the reset has happened, then compared three frames later: a handler added
        // again per frame would raise it.
        const size_t updates = Framework::MainLoop::Instance().OnUpdate.Count();
        Frames(3);
        EXPECT_EQ(Count("started"), 2);
        EXPECT_GT(Count("late 3"), 0);                                         // the new environment's callbacks run
        EXPECT_EQ(Framework::MainLoop::Instance().OnUpdate.Count(), updates);  // ticked once per frame
        // Collecting first removes what only script garbage keeps alive, so the count of 1 shows
        // that the old environment was really released.
        Engine::ScriptEnvironment::CollectGarbage();
        EXPECT_EQ(Engine::ScriptEnvironment::LiveCount(), 1);
        EXPECT_FALSE(AnyError());
    }
}

// Linux lists one entry per open descriptor here. The listing itself holds one open, which adds
// the same amount to every measurement and cancels out in a comparison.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}
// Linux shows one entry per thread of the process.
int Threads() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Compares resource counts before and after 200 restarts, so a leak of even one descriptor, thread
// or object that lasts past the final restart shows as a difference. Both measurements are taken
// after a start that waited for its loads, which keeps them comparable.
TEST_F(AppTest, TwoHundredRestartsLeaveDescriptorsThreadsAndObjectsFlat) {
    // Each start opens what a game holds: an output file, a database, a timer, assets of two bundles
    // loaded both ways and kept, and a pending load that the reset finishes.
    fs::create_directories(mFolder / "game/bundles/art");
    std::ofstream(mFolder / "game/bundles/art/flag.txt") << "flag";
    std::ofstream(mFolder / "game/bundles/art/banner.txt") << "banner";
    GameStarting(
        "app.TsAppUpdate = () => {};"
        "const stream = new native.OutFileStream('" +
        (mFolder / "data/out.txt").string() +
        "', true); stream.write('x');"
        "native.sqlite.execute('" +
        (mFolder / "data/state.db").string() +
        "', 'CREATE TABLE IF NOT EXISTS runs (n INTEGER)');"
        "host.Quorvalin.Framework.Timer.Execute(() => {}, 1, 1000000, false, 1);"
        "const assets = host.Quorvalin.Framework.AssetMgr.Instance;"
        "global.kept = [assets.LoadAssetSync('flag.txt', 2)];"
        "assets.LoadAssetAsync('banner.txt', (ref) => {"
        "  global.kept.push(ref);"
        "  console.log('kept ' + global.kept.map((r) => (r.Asset ? r.Asset.Text : 'none')).join()); }, 2);"
        "app.TsAppLateUpdate = () => { if (global.kept.length === 2) {"
        "  assets.LoadAssetAsync('Game/Game.js', () => {}, 2); app.TsAppLateUpdate = null; } };");
    Launch();
    Frames(3);
    // Lets loads settle over 100 frames and at least 200 milliseconds of real time, then collects
    // garbage, so that neither unfinished loads nor uncollected script objects sway the counts.
    auto measure = [this] {
        // Loads that the last start asked for finish on the loader threads' own time: let them land.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        Engine::ScriptEnvironment::CollectGarbage();
        return std::vector<int64_t>{OpenDescriptors(), Threads(), Engine::Object::LiveCount(),
                                    Engine::ScriptEnvironment::LiveCount()};
    };
    // Every other start waits for its loads; the others are reset with the asynchronous one pending.
    auto restart = [this](int aIndex) {
        // Counted before the reset, so that an increase can only come from the new start.
        const int kept = Count("kept flag,banner");
        App::Instance->ResetToLaunch();
        Frames(1);
        // Odd indexes wait until the new start has both assets, for at most 2000 frames; even ones
        // skip the loop and go straight on to the next reset.
        for (int i = 0; aIndex % 2 && i < 2000 && Count("kept flag,banner") == kept; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loader threads' own time
            Frames(1);
        }
    };
    // Indexes 0 to 5: the last is odd and waits, just as index 199 does at the end of the long
    // run.
    for (int i = 0; i < 6; ++i) restart(i);  // pools and first-use caches fill up; the last one waits
    const auto before = measure();
    for (int i = 0; i < 200; ++i) restart(i);
    EXPECT_EQ(measure(), before);  // descriptors, threads, live objects, environments
    // One launch, 6 warm-up restarts and 200 measured ones make 207. Of the restarts, the odd
    // indexes waited: 3 in the warm-up and 100 after it, which gives the 103 below.
    EXPECT_EQ(Count("started"), 207);
    // Every start was served: 103 waited for their loads, the rest were finished by a reset with no object.
    EXPECT_GE(Count("kept flag,banner"), 103);
    // A start logs one of the two lines, depending on whether the banner arrived or a reset ended
    // its load, so together they must account for all starts.
    EXPECT_EQ(Count("kept flag,banner") + Count("kept flag,none"), 207);
}

// Checks from script that host maps can be iterated and that out parameters work: the script
// passes an object and the call fills its value field.
TEST_F(AppTest, ScriptsReadTheChosenAssetListAndSplitLoadKeys) {
    fs::create_directories(mFolder / "game/res/misc");
    std::ofstream(mFolder / "game/res/misc/notes.txt") << "notes";
    GameStarting(
        "const list = host.Quorvalin.Framework.AssetMgr.Instance.CurAssetList;"
        "const notes = [...list.ResFileMap.get('misc').keys()].filter((name) => name.startsWith('notes.'));"
        "const Core = host.Quorvalin.AssetManager.AssetMgr;"
        "const asset = { value: '' }, sub = { value: '' }, whole = { value: '' }, none = { value: '' };"
        "Core.ParseAssetKey('ui/icons.atlas[sword]', asset, sub);"
        "Core.ParseAssetKey('ui/a.png', whole, none);"
        "const bundles = [...list.BundleFileMap.keys()].filter((name) => name.startsWith('scripts.'));"
        "console.log(['seen', notes.length, bundles.length, asset.value, sub.value, whole.value, none.value === null]"
        "  .join(' '));");
    Launch();
    Frames(3);
    // One name under misc begins with "notes." and one bundle key with "scripts.". The key
    // 'ui/icons.atlas[sword]' splits into 'ui/icons.atlas' and 'sword'; 'ui/a.png' has no bracket,
    // so its second part comes back as null.
    EXPECT_EQ(Count("seen 1 1 ui/icons.atlas sword ui/a.png true"), 1);
    EXPECT_FALSE(AnyError());
}

TEST_F(AppTest, AThrowingEntryIsReportedWithItsPlaceAndARestartRecovers) {
    Game("exports.default = { Init() {\n  throw new Error('entry broke'); }, Start() {} };");
    Launch();
    // Read before the first frame, when the start-up stages have not yet added their handlers.
    const size_t updates = Framework::MainLoop::Instance().OnUpdate.Count();
    Frames(3);
    const std::string& error = JsGlobalState::Instance().EntryError();
    EXPECT_NE(error.find("entry broke"), std::string::npos) << error;
    EXPECT_NE(error.find("Game/Game.js:2"), std::string::npos) << error;
    EXPECT_GT(Count("entry broke"), 0);  // the timer that ran the delayed stage logged it
    // The environment is not ticked: only the timers', the reports' and the network pump's handlers joined.
    EXPECT_EQ(Framework::MainLoop::Instance().OnUpdate.Count(), updates + 3);
    // Packs a working entry over the broken one; the restart must load the new package and clear
    // the stored error.
    GameStarting("");
    App::Instance->ResetToLaunch();
    EXPECT_TRUE(JsGlobalState::Instance().EntryError().empty());
    EXPECT_EQ(Count("started"), 1);
}

// The SDK library writes one JSON record per line, so the report is checked as it reached the SDK
// and not as the host logged it.
TEST_F(AppTest, ErrorReportsReachThePlatformSdkStampedWithTheHotfixVersion) {
    GameStarting("host.Quorvalin.Framework.Log.FatalForJs('broken', 'it broke');");
    Launch();
    Frames(4);
    std::vector<nlohmann::json> reports;
    std::ifstream in(mFolder / "records.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line);
        // The recorded jsonString is already a JSON object, which is why its fields are read below
        // without parsing again.
        if (record["entry"] == "sendLog") reports.push_back(record["args"]["jsonString"]);
    }
    // Has to stop the test on failure, since the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["env"], "js");
    EXPECT_EQ(reports[0]["name"], "broken");
    EXPECT_NE(reports[0]["detail"].get<std::string>().find("it broke"), std::string::npos);
    // The version the fixture's Game passes to the packer, not the 0.0.0 that the start line logs
    // for app and configuration.
    EXPECT_EQ(reports[0]["scriptVersion"], "1.0.0");
}

TEST_F(AppTest, TheNativeLibrarysMessagesJoinTheHostLog) {
    GameStarting(
        "host.Quorvalin.Framework.Native.TrieFilterInitAsync('no-such-words.txt', false, false, '')"
        "  .then(n => console.log('filter built ' + n));");
    Launch();
    // Frames must keep running while the pool thread works, because the script's continuation is
    // run from them. The loop gives up after 2000 rounds.
    for (int i = 0; i < 2000 && Count("filter built") == 0; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the filter is read on a pool thread
    }
    // The word file does not exist, so the promise resolves with -1 instead of a filter.
    ASSERT_EQ(Count("filter built -1"), 1);
    EXPECT_EQ(Count("InitNativeLog: the native library is not attached"), 0);
    // The library's warning arrives through the host's callback, as a host line at Warn.
    EXPECT_EQ(Count("@LogFuncForNative]word filter: cannot read no-such-words.txt"), 1);
}

// The script maps its values through String before joining, because join alone would turn the two
// null entries into nothing and they would vanish from the line.
TEST_F(AppTest, ScriptsFindTheHostModulesByName) {
    GameStarting(
        "const { EnvAssembly } = host.Quorvalin.Framework;"
        "const names = host.Engine.Assembly.GetLoaded().map((m) => m.Name);"
        "const found = [EnvAssembly.Scripts.Name, EnvAssembly.Editor, EnvAssembly.Export];"
        "const loaded = [names.includes('native'), names.includes('duz_azo'), names[0] === found[0]];"
        "console.log('modules ' + found.concat(loaded).map(String).join(' '));");
    Launch();
    Frames(3);
    EXPECT_EQ(Count("modules app_tests null null true true true"), 1);
    EXPECT_EQ(Count("Engine scripts assembly not found!"), 0);
}

TEST_F(AppTest, PauseResumeAndLowMemoryReachTheScripts) {
    GameStarting(
        "app.TsAppPause = (p) => console.log('paused ' + p);"
        "app.TsMemoryWarning = () => console.log('low memory');");
    Launch();
    Frames(3);
    // No frame runs after these three calls, so the script callbacks must have run inside them.
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    Engine::Application::NotifyLowMemory();
    const int pause = Find("Application will parse");
    const int paused = Find("paused true", pause);
    const int resume = Find("Application resumed", paused);
    // Each host message must come before the script's matching one, and the pause pair before the
    // resume pair.
    EXPECT_TRUE(pause >= 0 && paused > pause && resume > paused && Find("paused false", resume) > resume);
    EXPECT_EQ(Count("low memory"), 1);
}

// Teardown can be reached by two routes, quitting and destroying the object. Here both happen in
// turn, and the second must find nothing left to do for the scripts.
TEST_F(AppTest, QuitAndTheObjectsDestructionEachTearDownAndTheScriptsHearItOnce) {
    GameStarting("app.TsAppDestroy = () => console.log('destroying');");
    Launch();
    Frames(3);
    ASSERT_NE(JsGlobalState::Instance().JsEnv(), nullptr);
    Engine::Application::NotifyQuit();
    EXPECT_EQ(JsGlobalState::Instance().JsEnv(), nullptr);
    Engine::FrameLoop::Reset();  // the scene goes, and the application's object with it
    const int quit = Find("OnAppQuit");
    const int destroying = Find("destroying", quit);
    const int destroyed = Find("OnAppDestroy", destroying);
    EXPECT_TRUE(quit >= 0 && destroying > quit && destroyed > destroying);
    EXPECT_EQ(Count("destroying"), 1) << "the second teardown finds the callbacks gone";
    EXPECT_EQ(App::Instance, nullptr);
    EXPECT_FALSE(AnyError());
}

// Host events outlive the script environment, so a restart has to remove what the old scripts
// added to them.
TEST_F(AppTest, HandlersThatScriptsAddToHostEventsDoNotPileUpOverRestarts) {
    GameStarting(
        "host.Quorvalin.Framework.MainLoop.Instance.OnUpdate.add(() => {});"
        "host.Quorvalin.Framework.MainLoop.Instance.OnAppExit.add(() => {});"
        "host.Engine.Application.OnLowMemory.add(() => console.log('low memory'));");
    Launch();
    Frames(3);
    auto& loop = Framework::MainLoop::Instance();
    // Baseline with one environment's handlers in place. If restarts left them behind, the five
    // below would add five to each count.
    const size_t updates = loop.OnUpdate.Count();
    const size_t exits = loop.OnAppExit.Count();
    for (int i = 0; i < 5; ++i) {
        App::Instance->ResetToLaunch();
        Frames(2);
    }
    EXPECT_EQ(loop.OnUpdate.Count(), updates);
    EXPECT_EQ(loop.OnAppExit.Count(), exits);
    Engine::Application::NotifyLowMemory();
    // Leftover handlers would show here as up to six lines, one per environment started.
    EXPECT_EQ(Count("low memory"), 1) << "only the live environment's handler runs";
    EXPECT_FALSE(AnyError());
}

// A started game whose worker thread lets an exception escape.
class TerminatingChild : public AppTest {
public:
    // Calls SetUp by hand because GoogleTest does not run this class as a test. An exception that
    // leaves a thread's function calls std::terminate, so the process ends there and return 0 is
    // reached only if it did not. TearDown never runs, which leaves the log file for the parent to
    // read.
    int Run() {
        SetUp();
        GameStarting("");
        Launch();
        Frames(3);
        std::thread([] { throw std::runtime_error("boom on a worker"); }).join();
        return 0;
    }

private:
    // Pure virtual in testing::Test; without a body the class could not be instantiated.
    void TestBody() override {}
};
// Registered during static initialisation, so the entry exists before main runs in the child
// process. The name must match the --child argument used below.
[[maybe_unused]] const bool kTerminatingChild =
    Engine::Testing::RegisterChild("terminating-app", [] { return TerminatingChild().Run(); });

// Running the test binary anew after fork gives the child a clean process, without the parent's
// script engine state or half-copied threads.
TEST(AppUnhandledException, IsInTheLogFileWhenTheProcessEnds) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "child", "--child=terminating-app", nullptr);
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and the status 127 then fails the signal check.
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    // std::terminate ends in abort, which raises SIGABRT; a normal exit with any code fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    // exec keeps the process id, so the folder the child named after its own getpid() can be found
    // from the id fork returned.
    const fs::path folder = fs::temp_directory_path() / ("qv-app-" + std::to_string(child));  // the child's fixture
    std::ifstream in(folder / "data/Logs/game.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, since the text is already in memory and the child left its folder
    // behind.
    fs::remove_all(folder);
    EXPECT_NE(log.find("@OnUnhandledException]Unhandled exception from: terminate:\nException Begin\n[Time]:"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n[Type]:std::runtime_error\n[Message]:boom on a worker\n[StackTrace]:"), std::string::npos);
}

TEST(AppExceptionText, NamesTypeMessageAndStackOrSaysNull) {
    EXPECT_EQ(App::GetExceptionMsg(nullptr), "null exception.");
    // An int is not derived from std::exception and so has no message to read; it is reported like
    // a null pointer.
    EXPECT_EQ(App::GetExceptionMsg(std::make_exception_ptr(42)), "null exception.");
    const std::string text = App::GetExceptionMsg(std::make_exception_ptr(std::out_of_range("index 7")));
    // Time and stack differ from run to run, so only the fixed parts around them are compared: the
    // start, the type with its message, and the end.
    EXPECT_TRUE(text.starts_with("Exception Begin\n[Time]:")) << text;
    EXPECT_NE(text.find("\n[Type]:std::out_of_range\n[Message]:index 7\n[StackTrace]:"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nException End\n")) << text;
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
