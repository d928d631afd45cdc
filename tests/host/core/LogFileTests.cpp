/*
 * Follows "game.log" through its life: creation, rotation into stamped backups, writing out at
 * quit and at process exit, recovery from a failed write, and the cleaning of old backups. The
 * fixture's long write interval leaves text pending until a test flushes, and the tests that want
 * the periodic writer shorten the interval first. Age is faked through the file's last-write time,
 * from which rotation takes the backup's stamp.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "LogFixture.h"
#include "host/core/log/Log.h"
#include "host/core/log/LogFileWriter.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/time/Application.h"

namespace Quorvalin::Framework::Testing {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public LogTest {
protected:
    // Reads the file as it stands on disk. FileText flushes first and would hide that text was
    // still pending; a file that cannot be opened gives an empty string.
    std::string Read(const fs::path& aPath) {
        std::ifstream in(aPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Gives the current "game.log" the last-write time `aTime`.
    void Touch(std::time_t aTime) {
        // Pending text goes out first, since a later write would move the last-write time on
        // again. The ASSERT below leaves only this helper, not the calling test.
        Log::FlushToFile();
        struct timeval times[2] = {{aTime, 0}, {aTime, 0}};
        ASSERT_EQ(::utimes((mLogs / "game.log").c_str(), times), 0);
    }
    // Three days back, so a stamp taken from the current time cannot match it by chance.
    std::time_t mStampTime = std::time(nullptr) - 3 * 86400;
};

TEST_F(LogFileTest, FirstFileStartsWithItsHeadLineAndHasNoBackup) {
    EXPECT_EQ(LogFolderNames(), std::vector<std::string>{"game.log"});
    std::string text = FileText();
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^Log file create, \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\n)"))) << text;
}

TEST_F(LogFileTest, RotationKeepsThePreviousFileUnderItsStampEndingByReports) {
    struct Case {
        int hadReports;
        const char* ending;
    };
    for (const Case& c : {Case{0, ".log"}, Case{1, ".log.wf"}}) {
        SCOPED_TRACE(c.ending);
        // Removes the previous case's backup. The next call has to make the folder and "game.log"
        // anew, with no old file to keep.
        fs::remove_all(mLogs);
        Log::WriteInNewFile();
        Log::Info("old run {0}", c.hadReports);
        Touch(mStampTime);
        // Set just before the rotation, which picks the ending from this value and then puts it
        // back to 0.
        Engine::Preferences::SetInt("LOG_HAS_FATAL", c.hadReports);
        Log::WriteInNewFile();
        std::string backup = "game_backup_" + LogFileWriter::FormatStamp(mStampTime) + c.ending;
        // The names come sorted, and '.' sorts before '_', so "game.log" stands ahead of the
        // backup.
        EXPECT_EQ(LogFolderNames(), (std::vector<std::string>{"game.log", backup}));
        EXPECT_NE(Read(mLogs / backup).find("old run " + std::to_string(c.hadReports)), std::string::npos);
        EXPECT_EQ(Engine::Preferences::GetInt("LOG_HAS_FATAL", -1), 0);
        // The new file holds nothing but its head line; the old text moved away with the backup.
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(LogFileTest, ATakenBackupNameDoesNotCostTheOldLog) {
    Log::Info("first run");
    Touch(mStampTime);
    Log::WriteInNewFile();
    Log::Info("second run");
    Touch(mStampTime);  // both runs ended in the same second
    Log::WriteInNewFile();
    auto names = LogFolderNames();
    // Both backups want the same stamped name, so three files mean that the second found another
    // name instead of replacing the first.
    ASSERT_EQ(names.size(), 3u);
    std::string all;
    for (const auto& name : names) all += Read(mLogs / name);
    EXPECT_NE(all.find("first run"), std::string::npos);
    EXPECT_NE(all.find("second run"), std::string::npos);
    for (const auto& name : names) {
        if (name == "game.log") continue;
        EXPECT_TRUE(LogFileWriter::FindStamp(name).time) << name;  // so the cleaning still finds it
    }
}

TEST_F(LogFileTest, PendingTextIsWrittenAtApplicationQuit) {
    Log::Info("last words");
    Engine::Application::NotifyQuit();  // MainLoop.OnAppExit stops the writer
    EXPECT_NE(Read(mLogs / "game.log").find("last words"), std::string::npos);

    Log::Info("after exit");  // stays pending; the next write opens a new file
    EXPECT_EQ(Read(mLogs / "game.log").find("after exit"), std::string::npos);
    Log::FlushToFile();
    // Writing after the quit rotates: the file closed at the quit is now a backup beside the new
    // "game.log".
    EXPECT_EQ(LogFolderNames().size(), 2u);
    EXPECT_NE(Read(mLogs / "game.log").find("after exit"), std::string::npos);
}

TEST_F(LogFileTest, PendingTextIsWrittenWhenTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, as a real exit has
    // The child process runs SetUp again in the same folder, replacing the file made by the
    // parent. Since std::exit skips TearDown, the child's "game.log" is still there for the parent
    // to read.
    EXPECT_EXIT(
        {
            Log::Info("logged just before exit");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_NE(Read(mLogs / "game.log").find("logged just before exit"), std::string::npos);
}

TEST_F(LogFileTest, WhatTheQuitLogsAfterTheWriterStopsEndsTheSameFileAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Log::Info("before the quit");
            Engine::Application::NotifyQuit();  // MainLoop.OnAppExit stops the writer
            Log::Info("the application's own teardown");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // Unlike a flush in a process that keeps running, which opens a new file after the quit, the
    // write at exit adds to the file already there.
    EXPECT_EQ(LogFolderNames(), std::vector<std::string>{"game.log"}) << "no rotation at exit";
    const std::string text = Read(mLogs / "game.log");
    const size_t before = text.find("before the quit");
    EXPECT_NE(before, std::string::npos);
    // Searching from `before` also checks the order of the two lines.
    EXPECT_NE(text.find("the application's own teardown", before), std::string::npos) << text;
}

TEST_F(LogFileTest, OneFailedWriteDoesNotEndLogging) {
    Log::WriteInterval(5);
    Log::WriteInNewFile();  // the periodic writer waits 5 ms from now on
    Log::FlushToFile();
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // Only the soft limit is lowered, so it can be raised again below. Ten bytes end inside the
    // line's 15-character time field, which leaves a partly written line to recover from.
    tight.rlim_cur = fs::file_size(mLogs / "game.log") + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    Log::Info("refused at first " + std::string(100, 'x'));
    Log::FlushToFile();  // the file takes 10 bytes, then refuses
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    // No flush follows, so only the periodic writer can bring the two lines into the file.
    Log::Info("written later");

    // The periodic writer goes on: it writes both lines, each once and whole.
    std::string text;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        text = Read(mLogs / "game.log");
        if (text.find("written later") != std::string::npos) break;
    }
    EXPECT_NE(text.find("]refused at first " + std::string(100, 'x') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("]written later\n"), std::string::npos) << text;
    // Equal first and last positions mean that the retry did not write the line a second time.
    EXPECT_EQ(text.find("refused at first"), text.rfind("refused at first"));
}

TEST_F(LogFileTest, CleaningDeletesStampedFilesAtOrBeforeTheLimit) {
    const std::time_t now = std::time(nullptr);
    const std::string old = "game_backup_" + LogFileWriter::FormatStamp(now - 5 * 86400) + ".log";
    const std::string recent = "game_backup_" + LogFileWriter::FormatStamp(now - 3600) + ".log.wf";
    const std::string invalid = "game_backup_2020.13.01-00.00.00.log";
    const std::string plain = "notes.txt";
    struct Case {
        int days;
        std::vector<std::string> kept;
    };
    // With -1 nothing is deleted, 2 removes just the five-day-old backup, and 0 removes both
    // readable stamps. Month 13 gives no valid time, so that file stays, as does the one without a
    // stamp.
    const Case cases[] = {
        {-1, {"game.log", old, recent, invalid, plain}},
        {2, {"game.log", recent, invalid, plain}},
        {0, {"game.log", invalid, plain}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        // Written again for each case, because the one before may have deleted some of them.
        for (const auto& name : {old, recent, invalid, plain}) std::ofstream(mLogs / name) << "x";
        LogFileWriter::Clean(mLogs.string(), c.days);
        auto kept = c.kept;
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(LogFolderNames(), kept);
    }
}

TEST_F(LogFileTest, EightThreadsLoggingThroughRotationsLoseAndTearNoLine) {
    constexpr int kThreads = 8;
    constexpr int kLines = 3000;
    Log::WriteInterval(1);
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kLines; ++i) {
                if (i % 2)
                    Log::Info("t{0} n{1} {2}", t, i, std::string(40 + i % 50, 'a' + t));
                else
                    Log::InfoForJs("js", "t" + std::to_string(t) + " n" + std::to_string(i) + " " +
                                             std::string(40 + i % 50, 'a' + t));
            }
            --running;
        });
    }
    int rotations = 0;
    // Rotates for as long as lines are being logged, but at least three times, which the file
    // count at the end relies on. Every second round skips the flush, so rotation also meets
    // pending text.
    while (running > 0 || rotations < 3) {
        Log::WriteInNewFile();
        if (++rotations % 2) Log::FlushToFile();
    }
    for (auto& thread : threads) thread.join();
    // Comes after the joins, so the last pending lines are on disk before the files are read.
    Log::StopWrite();

    std::regex line(R"(\[\d\d:\d\d:\d\d\.\d{4}\]\[INFO\]\[[^\]]*\]t(\d) n(\d+) ([a-h]+))");
    std::map<std::pair<int, int>, int> seen;
    for (const auto& name : LogFolderNames()) {
        std::istringstream in(Read(mLogs / name));
        std::string text;
        while (std::getline(in, text)) {
            std::smatch m;
            // Head lines and the main loop's own start message are the only other text allowed.
            if (text.starts_with("Log file create, ") || text.find("MainLoop initialized") != std::string::npos)
                continue;
            ASSERT_TRUE(std::regex_match(text, m, line)) << name << ": " << text;
            int t = std::stoi(m[1]), i = std::stoi(m[2]);
            EXPECT_EQ(m[3].str(), std::string(40 + i % 50, 'a' + t)) << text;
            ++seen[{t, i}];
        }
    }
    // 8 threads times 3000 lines make 24000 different pairs; fewer would mean lost lines, and the
    // counts below rule out doubled ones.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
    for (const auto& [key, count] : seen) ASSERT_EQ(count, 1) << key.first << ":" << key.second;
    EXPECT_GE(LogFolderNames().size(), 3u);
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
