/*
 * Checks what is sent out when something goes wrong: JSON reports to a sink, and posts of messages
 * and log files to the log server. The fixture installs functions that record both, then starts
 * the send loop. A logged fatal line waits in a queue until a frame runs, so tests log, call
 * Frames and then look at mReports and mRequests. UploadLogFile needs no frame, as the recording
 * post function answers before it returns.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "LogFixture.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/Preferences.h"

namespace Quorvalin::Framework::Testing {
namespace {

namespace fs = std::filesystem;

// One recorded post. The body's bytes are kept as a string, so the tests can search it and cut it
// into parts.
struct Request {
    std::string url;
    std::string contentType;
    std::string body;
};

/// Reports and uploads as the platform SDK and the log server would receive them.
class LogReportTest : public LogTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the log's settings and clears the timers and the
        // frame loop; the hooks and the send loop are set up on that clean state.
        LogTest::SetUp();
        Log::SetReportSink([this](const std::string& aJson) {
            // A refusal throws before anything is stored, so refused reports never show up in
            // mReports.
            if (mRefuse > 0) {
                --mRefuse;
                throw std::runtime_error("sdk refused");
            }
            // The ordered type keeps the keys as they were sent, which lets a test check their
            // order.
            mReports.push_back(nlohmann::ordered_json::parse(aJson));
        });
        Log::SetHttpPost([this](const std::string& aUrl, const std::string& aType, const std::vector<uint8_t>& aBody,
                                const Log::HttpDone& aDone) {
            mRequests.push_back({aUrl, aType, std::string(aBody.begin(), aBody.end())});
            // Answers within the call, so an upload's outcome is known as soon as it returns. The
            // callback may be empty, and the request is already recorded when it runs.
            if (aDone) aDone(mStatus, mError);
        });
        Log::InitSendLoop();
    }

    std::vector<std::string> ReportNames() const {
        std::vector<std::string> names;
        for (const auto& r : mReports) names.push_back(r["name"]);
        return names;
    }

    /// The parts of a multipart body: their header block and content.
    static std::vector<std::pair<std::string, std::string>> Parts(const Request& aRequest) {
        // 9 is the length of "boundary=".
        std::string boundary = aRequest.contentType.substr(aRequest.contentType.find("boundary=") + 9);
        std::vector<std::pair<std::string, std::string>> parts;
        const std::string delimiter = "--" + boundary + "\r\n";
        size_t at = 0;
        // The closing delimiter has "--" where a part's delimiter has a line break, so the
        // comparison fails there and the loop ends.
        while (aRequest.body.compare(at, delimiter.size(), delimiter) == 0) {
            size_t headEnd = aRequest.body.find("\r\n\r\n", at);
            size_t next = aRequest.body.find("\r\n--" + boundary, headEnd);
            // A part's headers end at an empty line, whose four bytes are skipped to reach the
            // content.
            parts.emplace_back(aRequest.body.substr(at + delimiter.size(), headEnd - at - delimiter.size()),
                               aRequest.body.substr(headEnd + 4, next - headEnd - 4));
            // `next` is at the line break before the delimiter; two bytes on is the "--" that the
            // loop compares with.
            at = next + 2;
        }
        EXPECT_EQ(aRequest.body.substr(at), "--" + boundary + "--\r\n");
        return parts;
    }

    std::vector<nlohmann::ordered_json> mReports;
    std::vector<Request> mRequests;
    // The number of coming reports that the sink will refuse.
    int mRefuse = 0;
    // The status and error text given as the answer to each post.
    int mStatus = 200;
    std::string mError;
};

TEST_F(LogReportTest, ReportsOfOneNameAreLimitedByTheUploadInterval) {
    struct Case {
        float interval;
        size_t perName;
    };
    // With interval 0 all three reports of a name pass; with 60000 only the first does.
    const Case cases[] = {{0, 3}, {60000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Log::UploadInterval(c.interval);
        mReports.clear();
        // The interval is part of the name, so reports from the first case cannot hold back those
        // of the second.
        const std::string site = "site" + std::to_string(static_cast<int>(c.interval)) + ".cpp";
        for (int i = 0; i < 3; ++i) {
            Log::LogInternal("same place", Log::LogLevel::Fatal, "Member", site, 7);
            Log::FatalForJs(site, "script name");
        }
        // The limit counts per name, so a new name passes although others have just been held
        // back.
        Log::FatalForJs("another " + site, "passes");
        Frames(1);
        auto names = ReportNames();
        // A host report is named by path and line, here with ":7", and a script report by the name
        // given to the call. That makes them two separate names.
        EXPECT_EQ(std::count(names.begin(), names.end(), site + ":7"), static_cast<long>(c.perName));
        EXPECT_EQ(std::count(names.begin(), names.end(), site), static_cast<long>(c.perName));
        EXPECT_EQ(std::count(names.begin(), names.end(), "another " + site), 1);
    }
}

TEST_F(LogReportTest, QueuedReportsReachTheSdkNewestFirstOnTheNextFrame) {
    Log::SetScriptVersionSource([] { return std::string("1.2.3"); });
    // Cleared first, so the 1 read at the end must come from the fatal lines logged here.
    Engine::Preferences::SetInt("LOG_HAS_FATAL", 0);
    Log::FatalForJs("a", "first");
    Log::FatalForJs("b", "second");
    Log::FatalForJs("c", "third");
    EXPECT_TRUE(mReports.empty());
    Frames(1);
    EXPECT_EQ(ReportNames(), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_EQ(mReports.size(), 3u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : mReports[0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"env", "name", "detail", "scriptVersion"}));
    EXPECT_EQ(mReports[0]["env"], "js");
    EXPECT_TRUE(std::string(mReports[0]["detail"]).ends_with("][FATAL][JS]third"));
    EXPECT_EQ(mReports[0]["scriptVersion"], "1.2.3");
    EXPECT_EQ(Engine::Preferences::GetInt("LOG_HAS_FATAL"), 1);
}

TEST_F(LogReportTest, ARefusedReportIsDroppedAndTheRestWaitForTheNextFrame) {
    // The newest report, "c", goes first and is the one refused. It is lost, the frame sends
    // nothing more, and the next frame brings "b" and "a".
    mRefuse = 1;
    Log::FatalForJs("a", "1");
    Log::FatalForJs("b", "2");
    Log::FatalForJs("c", "3");
    Frames(1);
    EXPECT_TRUE(mReports.empty());
    EXPECT_NE(FileText().find("@SendLogImp]SDK SendLog Failed !!!"), std::string::npos) << FileText();
    Frames(1);
    // The failure line written to the log has not become a report of its own.
    EXPECT_EQ(ReportNames(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(LogReportTest, EngineErrorsBecomeHostExceptionReports) {
    Engine::EngineLog::Error("component step failed", "at frame a\n");
    Engine::EngineLog::Warning("only a warning");
    Frames(1);
    ASSERT_EQ(mReports.size(), 1u);
    EXPECT_EQ(mReports[0]["env"], "host");
    EXPECT_EQ(mReports[0]["name"], "host Exception");
    // The detail is the message, a line break and then the stack as it was passed in.
    EXPECT_EQ(mReports[0]["detail"], "component step failed\nat frame a\n");
}

TEST_F(LogReportTest, WithEnableReportEachReportAlsoGoesToTheLogServer) {
    // A server address alone causes no posts; EnableReport has to be on as well.
    Log::LogServerUrl("http://logs.test");
    Log::FatalForJs("n", "without reports enabled");
    Frames(1);
    EXPECT_TRUE(mRequests.empty());

    Log::EnableReport = true;
    Log::FatalForJs("n", "broken state");
    Frames(1);
    // One report makes two posts, the message first and then the log file.
    ASSERT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[0].url, "http://logs.test/logmsg");
    EXPECT_EQ(mRequests[0].contentType, "application/json");
    auto message = nlohmann::ordered_json::parse(mRequests[0].body);
    // The server's copy of the line starts at the level, without the time.
    EXPECT_EQ(std::string(message["logStr"]), "[FATAL][JS]broken state");
    // The device record is JSON held inside a JSON string, so it is parsed a second time.
    EXPECT_EQ(nlohmann::json::parse(std::string(message["deviceInfo"])).size(), 9u);
    EXPECT_EQ(mRequests[1].url, "http://logs.test/logfile");
    auto parts = Parts(mRequests[1]);
    ASSERT_EQ(parts.size(), 2u);  // the device record and game.log only
    // The current log is sent under a name that starts with "game_", not as "game.log".
    EXPECT_NE(parts[1].first.find("filename=\"game_"), std::string::npos);
    EXPECT_NE(parts[1].second.find("][FATAL][JS]broken state"), std::string::npos);  // flushed before
}

TEST_F(LogReportTest, UploadLogFileSendsTheRecentLogsAndTellsTheOutcome) {
    Log::LogServerUrl("http://logs.test");
    // Files matching this pattern are sent along with the logs: "notes.txt" matches, "other.txt"
    // does not.
    Log::UploadFilePtnInLog("notes\\.txt$");
    const std::time_t now = std::time(nullptr);
    auto stamp = [&](std::time_t aAge) {
        char text[32];
        std::tm parts{};
        std::time_t t = now - aAge;
        localtime_r(&t, &parts);
        std::strftime(text, sizeof text, "%Y.%m.%d-%H.%M.%S", &parts);
        return std::string(text);
    };
    // The backups are 10 and 20 minutes old, and only the younger one counts as recent.
    const std::string recent = "game_backup_" + stamp(10 * 60) + ".log";
    const std::string old = "game_backup_" + stamp(20 * 60) + ".log.wf";
    std::ofstream(mLogs / recent) << "recent run";
    std::ofstream(mLogs / old) << "older run";
    std::ofstream(mLogs / "notes.txt") << "notes";
    std::ofstream(mLogs / "other.txt") << "other";
    Log::Info("current run");
    Log::FlushToFile();  // an upload sends what is in the files

    struct Case {
        bool onlyLast;
        int status;
        std::string error;
        bool failed;
        std::vector<std::string> files;
    };
    // onlyLast leaves out the backup but keeps the file matched by the pattern. Both a status of
    // 500 and an error text with status 0 count as failed.
    const Case cases[] = {
        {false, 200, "", false, {"game_", recent, "notes.txt"}},
        {true, 200, "", false, {"game_", "notes.txt"}},
        {true, 500, "", true, {"game_", "notes.txt"}},
        {true, 0, "connection refused", true, {"game_", "notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        mRequests.clear();
        mStatus = c.status;
        mError = c.error;
        // Stays -1 if the callback is not called, which matches neither outcome.
        int outcome = -1;
        Log::UploadLogFile([&](bool aFailed) { outcome = aFailed; }, c.onlyLast);
        EXPECT_EQ(outcome, c.failed ? 1 : 0);
        ASSERT_EQ(mRequests.size(), 1u);
        auto parts = Parts(mRequests[0]);
        // The device record comes first, so there is one part more than there are files, and file
        // i is part i + 1.
        ASSERT_EQ(parts.size(), c.files.size() + 1);
        EXPECT_NE(parts[0].first.find("name=deviceInfo"), std::string::npos);
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_NE(parts[i + 1].first.find("filename=\"" + c.files[i]), std::string::npos) << parts[i + 1].first;
    }
    std::string text = FileText();
    EXPECT_NE(text.find("]upload done. files:"), std::string::npos);
    EXPECT_NE(text.find("]upload failed:url:http://logs.test/logfile code:500 err: "), std::string::npos);
    EXPECT_NE(text.find("]upload failed:url:http://logs.test/logfile code:0 err:connection refused "),
              std::string::npos);
}

TEST_F(LogReportTest, UploadLogFileSkipsAnEmptyLogAndNeedsAServerAndAClient) {
    int calls = 0;
    Log::UploadLogFile([&](bool) { ++calls; }, true);  // no server address: nothing at all
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(mRequests.empty());

    Log::LogServerUrl("http://logs.test");
    // Stopping the writer puts pending text into the file before it is cut to zero length, so none
    // is added afterwards.
    Log::StopWrite();
    fs::resize_file(mLogs / "game.log", 0);
    // Starts as true, so the callback has to run and report success for the check below to pass.
    bool failed = true;
    Log::UploadLogFile([&](bool aFailed) { failed = aFailed; }, true);
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(Parts(mRequests[0]).size(), 1u);  // the device record alone
    EXPECT_FALSE(failed);

    Log::SetHttpPost(nullptr);
    // Even without a client the callback is called, here turning the false left by the upload
    // above into true.
    Log::UploadLogFile([&](bool aFailed) { failed = aFailed; }, true);
    EXPECT_TRUE(failed);  // no client is not a success
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
