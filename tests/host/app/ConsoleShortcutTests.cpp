// The console in the running application: made at start-up by its setting, the common shortcuts
// added by Initialize and after ResetToEmpty and removed by every reset, clicked through SDL.
#include <SDL2/SDL.h>

#include <filesystem>

#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "host/core/log/Log.h"
#include "host/devtools/console/UtilsConsole.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Shader.h"

namespace Quorvalin::Game::Testing {
namespace {

using Tools::UtilsConsole;

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so the pointer must not be deleted; it only gives the call a place at namespace
// scope.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

// All common shortcuts fit the panel at this size without scrolling.
constexpr int kWidth = 1280;
// Push subtracts canvas heights from this value, so it has to stay the height of the window that
// the constructor asks for.
constexpr int kHeight = 720;

// Settings are kept between launches in one process: each test gives both values.
const char* const kConsoleOn = "[StartConf]\nEnableConsole = 1\n[VersionInfo]\nAppVersion = 1.0.0\n";
// Order counts in both sets: Labels lists the buttons in child order and the tests compare whole
// vectors.
const std::vector<std::string> kReleaseSet = {"RESET", "LogEnable", "LogLevel", "UploadLog"};
// The first four entries repeat the release set in the same order. A line break inside a label is
// part of its text, so Press finds such a button only by the label exactly as written here.
const std::vector<std::string> kDevelopmentSet = {
    "RESET",     "LogEnable",    "LogLevel",   "UploadLog",   "忽略错误\n继续执行", "MemoryWarning", "关闭控制台",
    "Clear Log", "资源使用统计", "SystemInfo", "ProfileView", "RecordProfile",      "HeapDump",      "EMPTY"};

// Start writes the settings and launches; Press then finds a button by label and clicks it. The
// helpers walk the console's live hierarchy at every call and cache nothing, so what they return
// stays right after a reset has replaced the buttons.
class ConsoleAppTest : public AppWindowTest {
protected:
    ConsoleAppTest() : AppWindowTest(kWidth, kHeight) {}
    // The console is held by a static and outlives resets, so it has to be removed by hand or the
    // next test in the process would find it. The object goes first, then the static pointer, and
    // the fixture is torn down last.
    void TearDown() override {
        if (auto console = UtilsConsole::Instance) {
            if (auto owner = console->Owner(); owner && !owner->IsDestroyed()) owner->DestroyImmediate();
            UtilsConsole::Instance = nullptr;
        }
        // This switch is static as well, and one script below turns it on. Without this line the
        // test that expects it to be off would depend on the order of the tests.
        UtilsConsole::LogEnabled(false);
        AppWindowTest::TearDown();
    }

    /// A game with these settings lines whose Start runs `aStart`, launched until it started.
    void Start(const std::string& aSettings, const std::string& aStart = "") {
        // The settings are on disk before Launch, because the console is made or left out during
        // start-up.
        fs::create_directories(mFolder / "game/res/app_config");
        std::ofstream(mFolder / "game/res/app_config/AppSetting.ini") << aSettings;
        GameStarting(aStart);
        Launch();
        Frames(10);
        // A failed ASSERT returns from Start only; the calling test carries on.
        ASSERT_EQ(Count("started"), 1);
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& button : Buttons()) out.push_back(LabelOf(button));
        return out;
    }
    // Gives the active, undestroyed shortcuts in child order. The result is empty both without a
    // console and with a console that has no shortcuts, so a test that must tell the two apart
    // checks Instance as well.
    std::vector<std::shared_ptr<Engine::Button>> Buttons() const {
        std::vector<std::shared_ptr<Engine::Button>> out;
        auto console = UtilsConsole::Instance;
        if (!console) return out;
        // The path names nodes of the console's own hierarchy; renaming one of them there means
        // changing it here.
        auto* area = console->Owner()->GetTransform().Find("content/shortcuts/content");
        for (int i = 0; i < area->ChildCount(); ++i) {
            auto object = area->GetChild(i)->Owner();
            if (object->ActiveSelf() && !object->IsDestroyed()) out.push_back(object->Get<Engine::Button>());
        }
        return out;
    }
    static std::string LabelOf(const std::shared_ptr<Engine::Button>& aButton) {
        return aButton->Owner()->GetTransform().Find("text")->Owner()->Get<Engine::Text>()->Value();
    }
    // The first match wins, and null means no such label at this moment. A label can change while
    // its button lives, as LogLevel's does.
    std::shared_ptr<Engine::Button> ButtonOf(const std::string& aLabel) const {
        for (const auto& button : Buttons())
            if (LabelOf(button) == aLabel) return button;
        return nullptr;
    }

    /// Opens the panel and clicks the shortcut where it is drawn, through SDL.
    void Press(const std::string& aLabel) {
        // The panel has to be open before the click, and the two frames let its layout settle
        // before the corners are read.
        UtilsConsole::Instance->Toggle(true);
        Frames(2);
        auto button = ButtonOf(aLabel);
        ASSERT_NE(button, nullptr) << aLabel;
        const auto corners = button->Owner()->Get<Engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the button:
        // (100, 600) and (200, 640) give (150, 620).
        const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
        Push(SDL_MOUSEMOTION, x, y);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        // Press and release fall into different frames, so the input sees the button held before
        // it sees it let go.
        Frames(2);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }
    /// `aX`, `aY`: a world point of the canvas, y up from the bottom.
    static void Push(uint32_t aType, float aX, float aY) {
        // Window pixels count down from the top: a canvas y of 620 becomes 720 - 620 = 100.
        PushMouse(aType, static_cast<int>(std::lround(aX)), static_cast<int>(std::lround(kHeight - aY)));
    }
};

TEST_F(ConsoleAppTest, TheSettingBuildsTheConsoleWithTheCommonShortcuts) {
    Start(kConsoleOn);
    ASSERT_NE(UtilsConsole::Instance, nullptr);
    EXPECT_EQ(Labels(), kDevelopmentSet);
    EXPECT_FALSE(UtilsConsole::LogEnabled());
}

TEST_F(ConsoleAppTest, AReleaseBuildShowsFourShortcuts) {
    // Only the version differs from kConsoleOn, and that alone cuts the fourteen shortcuts to
    // four.
    Start("[StartConf]\nEnableConsole = 1\n[VersionInfo]\nAppVersion = rc1.2.0\n");
    EXPECT_EQ(Labels(), kReleaseSet);
}

TEST_F(ConsoleAppTest, WithoutTheSettingOnlyAScriptMakesTheConsole) {
    // With the setting at 0 the call with false makes nothing, while the call with true further
    // down makes the console all the same.
    Start("[StartConf]\nEnableConsole = 0\n[VersionInfo]\nAppVersion = 1.0.0\n",
          "app.InitUtilsConsole(false); console.log('none ' + (host.Quorvalin.Tools.UtilsConsole.Instance === null));");
    EXPECT_EQ(Count("none true"), 1);
    EXPECT_EQ(UtilsConsole::Instance, nullptr);
    App::Instance->InitUtilsConsole(true);
    ASSERT_NE(UtilsConsole::Instance, nullptr);
    auto first = UtilsConsole::Instance;
    App::Instance->InitUtilsConsole(true);  // one exists: nothing happens
    EXPECT_EQ(UtilsConsole::Instance, first);
    EXPECT_TRUE(Labels().empty());  // the common set comes with Initialize
}

TEST_F(ConsoleAppTest, EmptyClickedThroughSdlResetsWithoutTheScriptsAndAddsTheShortcutsAgain) {
    Start(kConsoleOn);
    auto console = UtilsConsole::Instance;
    // Held across the reset, because the new button carries the same label and Labels could not
    // show that the old one was replaced.
    auto empty = ButtonOf("EMPTY");
    // A value other than 1, so that the check below proves the reset put it back.
    Engine::Time::TimeScale(0);
    Press("EMPTY");
    Frames(3);
    EXPECT_EQ(UtilsConsole::Instance, console);  // the console survives resets
    EXPECT_TRUE(empty->IsDestroyed());
    EXPECT_EQ(Labels(), kDevelopmentSet);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_EQ(Count("ResetToEmpty"), 1);
    EXPECT_EQ(Count("started"), 1);  // the scripts were not restarted

    // RESET, unlike EMPTY, runs the scripts again, which takes the count from 1 to 2.
    Press("RESET");
    Frames(10);
    EXPECT_EQ(Count("started"), 2);
    EXPECT_EQ(Labels(), kDevelopmentSet);
}

TEST_F(ConsoleAppTest, LogLevelTakesANumberOrAName) {
    struct Case {
        const char* parameter;
        Framework::Log::LogLevel level;
        const char* label;
    };
    // The rows run in order on one console and build on each other: "7" and "warn" expect Warn
    // only because the first row set it.
    const Case cases[] = {
        {"2", Framework::Log::LogLevel::Warn, "LogLevel:Warn"},
        {"7", Framework::Log::LogLevel::Warn, "LogLevel:Warn"},     // out of range: unchanged
        {"warn", Framework::Log::LogLevel::Warn, "LogLevel:Warn"},  // names are case-sensitive
        {"Debug", Framework::Log::LogLevel::Debug, "LogLevel:Debug"},
        {"3", Framework::Log::LogLevel::Fatal, "LogLevel:Fatal"},
    };
    Start(kConsoleOn);
    auto field =
        UtilsConsole::Instance->Owner()->GetTransform().Find("content/params")->Owner()->Get<Engine::InputField>();
    // Kept for the whole loop, since the label changes from "LogLevel" to "LogLevel:Warn" and so
    // on; each Press therefore asks the button for its present label.
    auto button = ButtonOf("LogLevel");
    for (const Case& c : cases) {
        field->Value(c.parameter);
        Press(LabelOf(button));
        EXPECT_EQ(Framework::Log::OutputLevel(), c.level) << c.parameter;
        EXPECT_EQ(LabelOf(button), c.label) << c.parameter;
        // The field is emptied after a refused value too.
        EXPECT_EQ(field->Value(), "");
    }
}

TEST_F(ConsoleAppTest, AScriptErrorPausesTheGameAndOpensThePanel) {
    // The update throws once, on its third call, so no second error pauses the game after the
    // first has been ignored.
    Start(kConsoleOn,
          "host.Quorvalin.Tools.UtilsConsole.LogEnabled = true;\n"
          "let n = 0; app.TsAppUpdate = () => { if (++n === 3) throw new Error('boom from the game'); };");
    Frames(5);
    auto console = UtilsConsole::Instance;
    // Scaled time stands still but frames go on, which is why the click below still gets through.
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(console->IsOpen());
    EXPECT_GE(console->LogCount(), 1);
    Press("忽略错误\n继续执行");
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(console->IsOpen());
}

TEST_F(ConsoleAppTest, HeapDumpWritesAReportIntoTheLogFolder) {
    Start(kConsoleOn);
    // A game's log folder stands once its log has started; the fixture clears the data folder between
    // the tests of one process while the log keeps the folder it made for the first.
    std::filesystem::create_directories(Framework::Log::LogPath());
    const auto reports = [] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Framework::Log::LogPath()))
            n += entry.path().filename().string().starts_with("heap_dump_");
        return n;
    };
    // Reports may already lie in the folder, so the test compares counts instead of expecting
    // exactly one.
    const int before = reports();
    Press("HeapDump");
    EXPECT_EQ(reports(), before + 1);
}

TEST_F(ConsoleAppTest, ThePingLineIsEmptyWithoutAServerConnection) {
    Start(kConsoleOn);
    Press("ProfileView");
    Frames(2);
    const std::string text = UtilsConsole::Instance->profilerViewer->Text();
    EXPECT_TRUE(text.starts_with(" Memory System:")) << text;
    EXPECT_TRUE(text.ends_with("ms\n")) << text;
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
