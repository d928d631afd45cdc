/*
 * Checks the text of single log lines, and which calls write a line at all. Tests log through Log
 * or EngineLog and read the result back from the file: Lines returns everything after the head
 * line, while LogLines keeps just what starts with a bracket, which matters after a fatal log
 * because stack frames follow it. The fixture resets the log's settings around each test, so
 * levels, offsets and console output are changed here without being put back.
 */
#include <gtest/gtest.h>

#include <regex>

#include "LogFixture.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Framework::Testing {
namespace {

using Level = Log::LogLevel;

class LogLineTest : public LogTest {};

// Reads the clock digits at fixed places, so the line must start with "[hh:mm:ss". "[01:02:03"
// gives 3600 + 120 + 3 = 3723.
int SecondsOfDay(const std::string& aLine) {
    return std::stoi(aLine.substr(1, 2)) * 3600 + std::stoi(aLine.substr(4, 2)) * 60 + std::stoi(aLine.substr(7, 2));
}

TEST_F(LogLineTest, HostLineHasTimeLevelPositionMemberBasicInfoAndMessage) {
    Log::LogBasicInfo("<uid 7>");
    // The Warn call has to stay on the very next line, or the expected position is off.
    const int line = __LINE__ + 1;
    Log::Warn("connection {0} lost", "main");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // GoogleTest puts a test's code into a method called TestBody, which is the member name the
    // line shows. The path has to follow if this file moves.
    std::regex shape(R"(\[\d\d:\d\d:\d\d\.\d{4}\]\[WARN\]\[tests/host/core/LogLineTests\.cpp:)" + std::to_string(line) +
                     R"(@TestBody\]<uid 7>connection main lost)");
    EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];
}

TEST_F(LogLineTest, ScriptLineHasTheBasicInfoAfterTheMessage) {
    Log::LogBasicInfo("<uid 7>");
    Log::InfoForJs("login", "hello {0}");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // "{0}" comes out unchanged, since script messages are not formatted, and "[JS]" takes the
    // place of the source position. The name "login" does not appear in the line.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d\d:\d\d:\d\d\.\d{4}\]\[INFO\]\[JS\]hello \{0\}<uid 7>)")))
        << lines[0];
}

TEST_F(LogLineTest, MessageIsAFormatOnlyWhenTheFirstArgumentIsNotNull) {
    const char* none = nullptr;
    // A null first argument turns formatting off for the whole message, so the 5 is not used
    // either.
    Log::Info("a{0}b{1}c", none, 5);
    Log::Info("a{0}b{1}c", 4, 5);
    Log::Info("a{0}b{3}c", 4);  // missing arguments are empty
    Log::Info("plain {0}");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].ends_with("]a{0}b{1}c"));
    EXPECT_TRUE(lines[1].ends_with("]a4b5c"));
    EXPECT_TRUE(lines[2].ends_with("]a4bc"));
    EXPECT_TRUE(lines[3].ends_with("]plain {0}"));
}

TEST_F(LogLineTest, AMessageThatDoesNotParseThrowsAndWritesNothing) {
    EXPECT_THROW(Log::Info("broken {0", 1), std::exception);
    Log::Info("after");  // the text lock was released
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("]after"));
}

TEST_F(LogLineTest, SourcePathIsCutAfterAssets) {
    struct Case {
        const char* path;
        const char* shown;
    };
    // The cut removes "Assets" and the slash after it. A path without that folder is shown whole,
    // and "Assets" alone leaves an empty path.
    const Case cases[] = {
        {"/build/Assets/Scripts/Game/App", "[Scripts/Game/App:12@Start]"},
        {"src/host/app/App.cpp", "[src/host/app/App.cpp:12@Start]"},
        {"Assets", "[:12@Start]"},
    };
    for (const auto& c : cases) Log::LogInternal("m", Level::Info, "Start", c.path, 12);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(std::string("[INFO]") + cases[i].shown + "m"), std::string::npos) << lines[i];
}

TEST_F(LogLineTest, LevelsBelowOutputLevelAreDroppedAndNotReported) {
    int reports = 0;
    Log::SetReportSink([&](const std::string&) { ++reports; });
    Log::InitSendLoop();
    // The upload level alone would let the warnings be reported. The stricter output level drops
    // them first, which leaves one report, for the fatal line.
    Log::OutputLevel(Level::Fatal);
    Log::UploadLevel(Level::Warn);
    Log::Warn("dropped");
    Log::WarnForJs("n", "dropped");
    Log::Info("dropped");
    Log::Fatal("kept");
    // Reports are queued when logged and reach the sink on a frame.
    Frames(1);
    auto lines = LogLines();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find("][FATAL]["), std::string::npos);
    EXPECT_EQ(FileText().find("dropped"), std::string::npos);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Log::OutputLevelInt(), 3);
}

TEST_F(LogLineTest, DebugWritesOnlyInDebugBuilds) {
    Log::Debug("host debug");
    Log::DebugForJs("n", "script debug");
    EXPECT_EQ(Lines().size(), Log::DebugEnabled ? 2u : 0u);
}

TEST_F(LogLineTest, FatalCarriesTheNativeStackOnlyWithoutConsoleOutput) {
    Log::Fatal("direct");
    std::string direct = FileText();
    size_t at = direct.find("]direct\n");
    ASSERT_NE(at, std::string::npos);
    // The search starts at the message because the line's own position field, which stands before
    // it, also contains "TestBody".
    EXPECT_NE(direct.find("TestBody", at), std::string::npos) << direct;  // a frame of this test

    // A new file keeps the first fatal line and its stack out of the count below.
    Log::WriteInNewFile();
    Log::OutputToConsole(true);
    Log::Fatal("console");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << FileText();  // the console adds no stack of its own for it
    EXPECT_TRUE(lines[0].ends_with("]console"));
}

TEST_F(LogLineTest, ServerOffsetMovesLineTimes) {
    Log::Info("now");
    Log::SvrDeltaTime(-3600);
    Log::Info("an hour ago");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Adding a day before the remainder covers midnight: 00:30:00 and 23:30:00 give 1800 - 84600 +
    // 86400 = 3600.
    int difference = (SecondsOfDay(lines[0]) - SecondsOfDay(lines[1]) + 86400) % 86400;
    EXPECT_NEAR(difference, 3600, 1);
}

TEST_F(LogLineTest, NativeLevelsMapToFatalWarnInfoAndOthersAreDropped) {
    for (int level : {0, 1, 2, 3, 4, -1}) Log::LogFuncForNative(level, ("native " + std::to_string(level)).c_str());
    // Of the six levels, 1, 2 and 3 give a line, in that order; 0, 4 and -1 give none.
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[INFO]"), std::string::npos);
    EXPECT_NE(lines[0].find("@LogFuncForNative]native 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[WARN]"), std::string::npos);
    EXPECT_NE(lines[2].find("[FATAL]"), std::string::npos);
}

TEST_F(LogLineTest, InitNativeLogHandsTheCallbackAndLevelToTheNativeEntry) {
    Log::NativeLogFunc given = nullptr;
    int level = -1;
    Log::SetNativeLogEntry([&](Log::NativeLogFunc aFunc, int32_t aLevel) {
        given = aFunc;
        level = aLevel;
    });
    Log::NativeLogLevel(Level::Warn);
    Log::InitNativeLog();
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    Log::SetNativeLogEntry(nullptr);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(level, 2);
    given(2, "from native");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("]InitNativeLog level:2"));
    EXPECT_TRUE(lines[1].ends_with("]from native"));
}

TEST_F(LogLineTest, AssertionsLogAtFatalOnlyWhenFalse) {
    EXPECT_TRUE(Log::Assert(true, "never"));
    EXPECT_FALSE(Log::Assert(false, "host {0}", 1));
    EXPECT_TRUE(Log::AssertForJs(true, "n", "never"));
    EXPECT_FALSE(Log::AssertForJs(false, "n", "script"));
    // The asserts hand back their condition, and the two false ones log at fatal level, whose
    // stack frames LogLines leaves out.
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[FATAL]"), std::string::npos);
    EXPECT_TRUE(lines[0].ends_with("]host 1"));
    EXPECT_TRUE(lines[1].starts_with("[") && lines[1].find("[FATAL][JS]script") != std::string::npos);
}

TEST_F(LogLineTest, ConsoleLinesAndEngineMessagesReachTheFile) {
    Log::OutputToConsole(true);
    Log::Info("through the console");
    Engine::EngineLog::Info("engine info");
    Engine::EngineLog::Error("engine error", "frame a\nframe b\n");
    auto lines = Lines();
    // Engine messages are written without time or level. The error's stack takes one line per
    // frame, and its final newline adds no empty sixth line.
    ASSERT_EQ(lines.size(), 5u) << FileText();
    EXPECT_TRUE(lines[0].ends_with("]through the console"));
    EXPECT_EQ(lines[1], "engine info");
    EXPECT_EQ(lines[2], "engine error");
    EXPECT_EQ(lines[3], "frame a");
    EXPECT_EQ(lines[4], "frame b");
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
