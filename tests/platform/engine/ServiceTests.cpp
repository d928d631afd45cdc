/*
 * Exercises the process-wide services: log, preferences, profiler and system information. They are
 * reached through static calls, so state outlives a single call, and the tests depend on order:
 * values are saved before a reopen, and profiler figures are read after the frame that closes
 * them. The preferences tests work in a temporary folder made for each test. Profiler time comes
 * from a clock the test moves by hand, which makes the sampled seconds predictable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/system/ProfilerSampler.h"
#include "platform/engine/system/SystemInfo.h"
#include "platform/engine/time/Application.h"

namespace Engine {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

using LogTest = EngineTest;

TEST_F(LogTest, EveryMessageIsRaisedOnTheThreadThatLogged) {
    std::thread::id raisedOn;
    // Logging from inside the handler must not raise the event again, or the handler would call
    // itself without end. The empty Info list at the end of the test shows that it does not.
    EngineLog::MessageLogged.Add([&](std::string aText, std::string, LogType) {
        if (aText == "from a worker") raisedOn = std::this_thread::get_id();
        EngineLog::Info("a handler logging again");  // reaches the console, not the event
    });
    std::thread worker([] { EngineLog::Warning("from a worker"); });
    // Read before join, because a joined thread no longer reports its id. The join also makes it
    // correct to read raisedOn here, as the worker has finished writing it.
    const auto workerId = worker.get_id();
    worker.join();
    EngineLog::Error("failed", "frame one\nframe two\n");
    EXPECT_EQ(raisedOn, workerId);
    auto warnings = Logged(LogType::Warning);
    auto errors = Logged(LogType::Error);
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].stack, "frame one\nframe two\n");
    EXPECT_TRUE(Logged(LogType::Info).empty());
}

class PreferencesTest : public EngineTest {
protected:
    // The base is set up first, then the folder, then the store that opens in it. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        EngineTest::SetUp();
        mTemp.emplace("qv-prefs-");
        mFolder = mTemp->Path();
        ASSERT_TRUE(Preferences::Open(mFolder.string()));
        Preferences::DeleteAll();
    }
    // The folder goes last, so it still exists while the base shuts down. If SetUp stopped before
    // making it, reset does nothing.
    void TearDown() override {
        EngineTest::TearDown();
        mTemp.reset();
    }
    std::optional<Testing::TempFolder> mTemp;
    fs::path mFolder;  // the preferences' folder, in mTemp
};

TEST_F(PreferencesTest, ValuesKeepTheirKindAndSurviveAReopen) {
    Preferences::SetInt("level", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "Ada 李");
    Preferences::SetString("gone", "x");
    Preferences::DeleteKey("gone");
    EXPECT_EQ(Preferences::GetFloat("level", -1), -1);  // another kind: the default
    EXPECT_EQ(Preferences::GetString("missing", "d"), "d");
    // Writing goes through a ".tmp" file beside the real one, and a successful save must not leave
    // it behind.
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(Preferences::FilePath() + ".tmp"));

    Preferences::SetInt("unsaved", 1);
    ASSERT_TRUE(Preferences::Open(mFolder.string()));  // drops what was not saved
    EXPECT_EQ(Preferences::GetInt("level"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "Ada 李");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    Preferences::DeleteAll();
    // The store is empty in memory while the file still holds "level" as 7. Only a save on
    // quitting can make the key vanish after the reopen.
    Application::NotifyQuit();  // quitting saves
    ASSERT_TRUE(Preferences::Open(mFolder.string()));
    EXPECT_FALSE(Preferences::HasKey("level"));
}

TEST_F(PreferencesTest, ABrokenFileStartsEmptyAndAFailedSaveKeepsTheOldFile) {
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Open reads it. The entry says "int" but holds text.
        std::ofstream(mFolder / "preferences.json") << R"({"entries": [{"key": "a", "type": "int", "value": "x"}]})";
    }
    EXPECT_FALSE(Preferences::Open(mFolder.string()));
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Logged(LogType::Warning).size(), 1u);

    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    // A directory of that name blocks the temporary file, so the save fails before it reaches the
    // real file. The value there stays 1, although memory already holds 2.
    fs::create_directory(Preferences::FilePath() + ".tmp");  // the temporary file cannot be made
    Preferences::SetInt("a", 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Logged(LogType::Error).size(), 1u);
    fs::remove(Preferences::FilePath() + ".tmp");
    ASSERT_TRUE(Preferences::Open(mFolder.string()));
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

using ProfilerTest = EngineTest;

TEST_F(ProfilerTest, LastFrameHoldsCountersAndSampledTime) {
    // The sampler and the static calls share the name "Update". Two rounds of 0.004 s give 0.008 s
    // and 2 calls; counting the nested pair as well would double both.
    ProfilerSampler sampler("Update");
    Profiler::SetCounter("objects", 40);
    Profiler::AddCounter("draws", 2);
    Profiler::AddCounter("draws", 3);
    for (int i = 0; i < 2; ++i) {
        sampler.Begin();
        Profiler::BeginSample("Update");  // nested: counted once
        mClock += 0.004;
        Profiler::EndSample("Update");
        sampler.End();
    }
    // An end without a begin must not disturb the figures checked below.
    Profiler::EndSample("never begun");
    Frames(1);
    EXPECT_EQ(Profiler::LastCounter("objects"), 40);
    EXPECT_EQ(Profiler::LastCounter("draws"), 5);
    EXPECT_NEAR(sampler.LastSeconds(), 0.008, 1e-9);
    EXPECT_EQ(sampler.LastCalls(), 2);
    // The frame loop publishes its own figures beside them ("Main Thread", memory, ...).
    int mine = 0;
    for (const ProfilerEntry& entry : Profiler::LastFrame())
        mine += entry.name == "objects" || entry.name == "draws" || entry.name == "Update";
    // Three, not more: repeated samples and additions are merged into one entry per name.
    EXPECT_EQ(mine, 3);
    EXPECT_GT(Profiler::LastCounter("Main Thread"), 0);

    Profiler::AddCounter("draws", 1);  // a new frame starts from zero
    Frames(1);
    EXPECT_EQ(Profiler::LastCounter("draws"), 1);
    EXPECT_EQ(Profiler::LastCounter("objects"), 0);
    EXPECT_EQ(sampler.LastCalls(), 0);

    Profiler::Enabled(false);
    Profiler::AddCounter("draws", 1);
    Frames(1);
    EXPECT_EQ(Profiler::LastCounter("draws"), 0);
}

TEST(SystemInfo, DescribesThisMachine) {
    EXPECT_FALSE(SystemInfo::DeviceModel().empty());
    EXPECT_FALSE(SystemInfo::OperatingSystem().empty());
    EXPECT_EQ(SystemInfo::ProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_FALSE(SystemInfo::ProcessorType().empty());
    EXPECT_GT(SystemInfo::SystemMemorySize(), 64);
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "none");
    SystemInfo::GraphicsDeviceName("Test GPU");
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Test GPU");
    // The name is static and would carry over to later tests in the same process, so it is put
    // back to what the test found.
    SystemInfo::GraphicsDeviceName("");
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "none");
}

}  // namespace
}  // namespace Engine
