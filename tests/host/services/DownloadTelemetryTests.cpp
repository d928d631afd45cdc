// Downloads, telemetry and the probe through the host, against real servers on loopback: the
// url-path download, the reporters' batches as the receiving server decodes them, the switches,
// the stay-time records and a prompt quit with work under way.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ScriptEngineSupport.h"
#include "ServicesFixture.h"
#include "base/Error.h"
#include "host/services/DNSReportSender.h"
#include "host/services/Downloader.h"
#include "host/services/Platform.h"
#include "host/services/ProfilerRecord.h"
#include "host/services/SDKLoom.h"
#include "host/services/UDPing.h"
#include "platform/engine/time/Application.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/sdk/LoopbackServers.h"

namespace Quorvalin::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Registered during static initialisation, so it is in place before RUN_ALL_TESTS. GoogleTest
// takes ownership of the environment, hence a `new` with no delete; the pointer exists only to run
// the registration.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

// Gives lower-case hex, high half of each byte first, so the byte 0x0a becomes "0a". The download
// test builds a file name from it.
std::string Md5(const std::string& aBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Sets `size` to the digest's real length, 16 for MD5, so the loop below yields 32 characters
    // although the buffer has room for longer digests.
    EVP_Digest(aBytes.data(), aBytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) text += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return text;
}

/// The receiving side of the telemetry service: it decodes each batch with its own libraries
/// (Base64 by OpenSSL, raw inflate by zlib).
struct TelemetryPost {
    // The form parameters as they arrived; `lines` is the "data" parameter after Base64, inflate
    // and the split at ",,,,".
    std::string action, gn, zip;
    std::vector<std::string> lines;
};

// Keeps empty parts and returns at least one part, so index 0 exists even for an empty text:
// "|_|a" split at "|_|" gives "" and "a". The separator must not be empty, or `find` would match
// at `start` again and the loop would not end.
std::vector<std::string> Split(const std::string& aText, const std::string& aSeparator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = aText.find(aSeparator, start)) != std::string::npos; start = at + aSeparator.size())
        parts.push_back(aText.substr(start, at - start));
    parts.push_back(aText.substr(start));
    return parts;
}

// Reports a failure as a readable text instead of throwing, because it runs inside the server's
// handler: a batch that cannot be decoded then turns up as an unexpected line in the test's
// comparison.
std::string Inflate(const std::string& aBase64) {
    // Base64 decodes to three bytes for every four characters, so the length of the input is more
    // than enough room.
    std::string packed(aBase64.size(), '\0');
    int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(packed.data()),
                        reinterpret_cast<const unsigned char*>(aBase64.data()), static_cast<int>(aBase64.size()));
    if (size < 0) return "(not Base64)";
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" reports 3, and its two '='
    // bring that down to the 1 real byte. The `min` keeps the iterator inside a text shorter than
    // two characters, such as an empty one.
    size -= static_cast<int>(std::count(aBase64.end() - std::min<size_t>(2, aBase64.size()), aBase64.end(), '='));
    packed.resize(static_cast<size_t>(size));
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data, without a zlib header or
    // checksum, using a window of 2^15 bytes.
    inflateInit2(&stream, -15);
    // Also the upper limit for a batch: the single Z_FINISH call below must fit all output here. A
    // longer text does not reach Z_STREAM_END and comes back as the failure text.
    std::string text(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&stream, Z_FINISH);
    // Cuts the 1 MiB buffer down to the bytes that inflate wrote.
    text.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? text : "(not raw deflate)";
}

// Collects telemetry posts for the tests. The handler runs on the server's side while the test
// thread reads, so both go through `mLock`; tests take the posts by action through Posts().
class TelemetryServer {
public:
    TelemetryServer()
        : mServer([this](httplib::Server& aServer) {
              aServer.Post("/api/timing", [this](const httplib::Request& aRequest, httplib::Response&) {
                  TelemetryPost post{aRequest.get_param_value("action"), aRequest.get_param_value("gn"),
                                     aRequest.get_param_value("zip"),
                                     Split(Inflate(aRequest.get_param_value("data")), ",,,,")};
                  // Taken after the batch has been decoded, so the lock covers just the append.
                  std::lock_guard guard(mLock);
                  mPosts.push_back(std::move(post));
              });
          }) {}
    std::string Url() const { return mServer.Url(); }
    /// The posts of `aAction` so far, after every batch handed to the poster has been posted.
    std::vector<TelemetryPost> Posts(const std::string& aAction) {
        // Must come before the lock: the handler needs `mLock` to store a post, so waiting for
        // posts with the lock held would keep them from completing.
        DNSReportSender::FinishPosts();
        std::lock_guard guard(mLock);
        // A copy, so callers can look through it without the lock while further posts arrive.
        std::vector<TelemetryPost> posts;
        for (const auto& post : mPosts)
            if (post.action == aAction) posts.push_back(post);
        return posts;
    }

private:
    std::mutex mLock;
    std::vector<TelemetryPost> mPosts;
    // Declared last on purpose of order: members are built top to bottom and destroyed in reverse,
    // so the lock and the list exist before the server can take a post and outlast it.
    LoopbackHttp mServer;
};

// Fixture for tests that drive the static Platform state. Download results reach `mResults`
// through the callback given to InitSDK, and tests wait for them by running frames with
// FramesUntil().
class DownloadTelemetryTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // These values come back in the assertions: "gn-7" as a post's gn, "device-1" in the uuid
        // field and "Bench" as the model.
        Configure({{"texts", {{"getGN", "gn-7"}, {"getUUID", "device-1"}}}, {"deviceInfo", {{"Model", "Bench"}}}});
        SDKLoom::Initialize();
        // One level below `mFolder`, so a path that climbs out of the data folder would land in
        // `mFolder`, where a test can look for it.
        mData = mFolder / "data";
        fs::create_directories(mData);
        Engine::Application::DataPath(mData.string());
        // The game starts the SDK before switches and downloads come.
        Platform::InitSDK("{}", [this](int aCode, std::string aText) {
            // Code 44 carries a download result as JSON; other codes are ignored. The callback
            // captures the fixture, which is why TearDown stops the services while the fixture is
            // still whole.
            if (aCode == 44) mResults.push_back(json::parse(aText));
        });
        // Static state outlives a test, so the CDN list of an earlier test is dropped here; tests
        // that download through Platform set their own.
        Platform::versionInfoString.reset();
    }
    void TearDown() override {
        Platform::StopServices();
        Platform::dl.reset();
        ServicesTest::TearDown();
    }
    /// Runs frames until `aDone` holds; the work behind it is real transfers on loopback.
    template <class F>
    void FramesUntil(F&& aDone) {
        // Reached only on failure. The predicate is evaluated again after the loop, so it must be
        // repeatable. ASSERT_TRUE returns from this helper alone: after a timeout the calling test
        // carries on with its next line.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!aDone() && std::chrono::steady_clock::now() < limit) Frames(1);
        ASSERT_TRUE(aDone());
    }
    // Gives the first result for a path, which matters when a path was requested twice. With no
    // match it returns a JSON null, and indexing that by key yields null, so a comparison fails
    // instead of throwing.
    json Result(const std::string& aPath) const {
        for (const auto& result : mResults)
            if (result["urlPath"] == aPath) return result;
        return nullptr;
    }
    // A configuration with one CDN host, a samprate that keeps all lines and a buffer of one line,
    // so a single download already makes a batch. The numbers given as text ("1") are deliberate
    // input forms as well. Tests that do not look at telemetry pass an empty `aReportUrl`.
    std::string VersionInfo(const std::string& aCdn, const std::string& aReportUrl) const {
        return json{{"cdn_info",
                     {{"reportUrl", aReportUrl},
                      {"samprate", 1},
                      {"buffer", "1"},
                      {"rep_interval", 60},
                      {"list", {{{"cdnHost", aCdn}, {"weight", 10}, {"cdnPrice", "1"}}}}}}}
            .dump();
    }

    fs::path mData;
    // In order of arrival, which some tests rely on by index.
    std::vector<json> mResults;
};

// Sends five paths through one call: one to download, one already on disk and three to refuse. It
// then checks the results, the files, the requests the server saw and the telemetry.
TEST_F(DownloadTelemetryTest, UrlPathDownloadsStayInsideTheDataFolder) {
    const std::string content = "bytes of a.bin";
    std::mutex lock;
    std::vector<std::string> served;
    LoopbackHttp cdn([&](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [&](const httplib::Request& aRequest, httplib::Response& aResponse) {
            std::lock_guard guard(lock);
            // Records what was really requested, so the test can show that the other four paths
            // never reached the server.
            served.push_back(aRequest.path);
            aResponse.set_content(content, "application/octet-stream");
        });
    });
    TelemetryServer telemetry;
    Platform::versionInfoString = VersionInfo(cdn.Url(), telemetry.Url());
    std::ofstream(mData / "kept.bin") << "already here";
    const std::string good = "/res/a_1_2_" + Md5(content) + ".bin";
    // The paths are separated by commas, and each gives its own result, hence the wait for five.
    // "/res/../../escape.bin" climbs from data/res to the folder above data, and "/res/" names no
    // file.
    Platform::downLoadCUrlPath(good + ",../escape.bin,/res/../../escape.bin,/kept.bin,/res/", "1.0", "2.0");
    FramesUntil([&] { return mResults.size() == 5; });

    // `substr(1)` drops the leading slash. Joining a filesystem path with an absolute one would
    // discard `mData` and leave "/res/..." alone.
    EXPECT_EQ(Result(good), (json{{"errornu", "0"},
                                  {"errordesc", "download success"},
                                  {"urlPath", good},
                                  {"localUrlPath", (mData / good.substr(1)).string()}}));
    for (const char* refused : {"../escape.bin", "/res/../../escape.bin", "/res/"})
        EXPECT_EQ(Result(refused)["errordesc"], "invalid path") << refused;
    EXPECT_EQ(Result("/kept.bin")["localUrlPath"], (mData / "kept.bin").string()) << "found on disk";
    std::ifstream in(mData / good.substr(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    // Where both climbing paths would have ended up, had they been joined to the data folder.
    EXPECT_FALSE(fs::exists(mFolder / "escape.bin"));
    EXPECT_TRUE(fs::is_directory(mData / "temp" / "res")) << "the temporary file lies inside the data folder";
    EXPECT_EQ(served, std::vector<std::string>{good}) << "refused and present paths are never requested";
    EXPECT_THROW(Platform::dl->Dl(), Engine::Error) << "the run's downloader is released once idle";

    const auto posts = telemetry.Posts("timing");
    // One post for five paths: the refused ones and the one found on disk add no timing line.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].gn, "gn-7");
    EXPECT_EQ(posts[0].zip, "1");
    ASSERT_EQ(posts[0].lines.size(), 1u);
    const auto fields = Split(posts[0].lines[0], "|_|");
    EXPECT_EQ(fields[1], "uri=" + good);
    EXPECT_EQ(fields[fields.size() - 3], "Model=Bench") << posts[0].lines[0];
}

// Holds the first transfer inside the server, asks for the same path again, then lets the transfer
// go. The second call must fail at once and the first must still complete.
TEST_F(DownloadTelemetryTest, ARepeatedPathHasOneWriterAndReplacedDownloadersAreReleased) {
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    int requests = 0;
    const std::string content(50000, 'q');
    LoopbackHttp cdn([&](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& aResponse) {
            {
                // `wait` gives up the lock while it blocks, so the test can read `requests` and
                // set `release` in the meantime.
                std::unique_lock guard(lock);
                ++requests;
                released.wait(guard, [&] { return release; });
            }
            aResponse.set_content(content, "application/octet-stream");
        });
    });
    Platform::versionInfoString = VersionInfo(cdn.Url(), "");
    Platform::downLoadCUrlPath("/slow.bin", "1", "2");
    // A weak pointer watches the first downloader without keeping it alive; the next call puts
    // another one in Platform::dl.
    std::weak_ptr<Downloader> first = Platform::dl;
    // Makes sure the first transfer is in the handler before the path is repeated; otherwise the
    // second call might not meet a running request.
    FramesUntil([&] {
        std::lock_guard guard(lock);
        return requests == 1;
    });
    Platform::downLoadCUrlPath("/slow.bin", "1", "2");
    // No frame runs between the call and this check, so the refusal is delivered during the call
    // itself.
    EXPECT_EQ(Result("/slow.bin")["errornu"], "99");
    {
        std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    FramesUntil([&] { return mResults.size() == 2; });
    // Index 0 is the refusal of the second call, so index 1 is the outcome of the first.
    EXPECT_EQ(mResults[1]["errordesc"], "download success");
    EXPECT_EQ(fs::file_size(mData / "slow.bin"), content.size());
    std::lock_guard guard(lock);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(first.expired()) << "the replaced downloader ended with its last request";
}

TEST_F(DownloadTelemetryTest, ADownloaderLivesUntilItsRequestsEndAndEachCallbackRunsOnce) {
    LoopbackHttp cdn([](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [](const httplib::Request&, httplib::Response& aResponse) {
            aResponse.set_content("x", "text/plain");
        });
    });
    std::vector<std::pair<std::string, int>> done;
    std::weak_ptr<Downloader> held;
    {
        // The test's only strong reference ends with this block. From then on the downloader lives
        // by its pending requests, and `held` shows when it is gone.
        auto downloader = std::make_shared<Downloader>();
        held = downloader;
        downloader->add_cdn_prefix(cdn.Url(), 1, 1, 1);
        ASSERT_EQ(downloader->start(), 0);
        // `name + 1` skips the slash: "/one" is written to data/t/one while it loads and belongs
        // at data/one.
        for (const char* name : {"/one", "/two"})
            ASSERT_EQ(downloader->exec_request(
                          name, (mData / "t" / (name + 1)).string(), (mData / (name + 1)).string(),
                          [&](std::string aUri, int aCode) { done.emplace_back(aUri, aCode); }, "", 0, 0),
                      0);
        downloader->Dispose();  // with requests pending: takes effect when they end
        EXPECT_THROW(downloader->start(), Engine::Error);
    }
    FramesUntil([&] { return done.size() == 2; });
    // A few more frames give a callback that ran twice the chance to show in the count below.
    Frames(3);
    EXPECT_EQ(done.size(), 2u);
    for (const auto& [uri, code] : done) EXPECT_EQ(code, 0) << uri;
    EXPECT_TRUE(held.expired());
}

// Covers sampling first, counted from the log with a buffer too large to fill, then batching and
// the fields added to a line, and last a configuration with a missing key.
TEST_F(DownloadTelemetryTest, ReportersSampleDecorateAndPostBatches) {
    TelemetryServer telemetry;
    struct Case {
        int samprate;
        int lowest, highest;  // lines kept of 400
    };
    // Rates 0, 1 and 2 must keep all 400 lines. Rate 3 may keep from 120 to 280, a wide band
    // around 200 because the count can vary between runs.
    for (const auto& c : {Case{1, 400, 400}, Case{2, 400, 400}, Case{3, 120, 280}, Case{0, 400, 400}}) {
        SCOPED_TRACE(c.samprate);
        auto sender = std::make_shared<DNSReportSender>(DNSReportSender::ActionDoh);
        // A buffer of 1000 is never filled by 400 lines, so nothing is posted and the kept lines
        // can be counted in the log alone.
        sender->paserWebInfo(json{{"reportUrl", telemetry.Url()}, {"samprate", c.samprate}, {"buffer", 1000}}.dump());
        // The log grows across the cases, so only entries from this position on belong to the
        // current one.
        const size_t before = Logged(Engine::LogType::Info).size();
        for (int i = 0; i < 400; ++i) sender->addLine("line");
        int kept = 0;
        const auto logged = Logged(Engine::LogType::Info);
        for (size_t i = before; i < logged.size(); ++i)
            kept += logged[i].find("number:1 line :line") != std::string::npos;
        EXPECT_GE(kept, c.lowest);
        EXPECT_LE(kept, c.highest);
    }
    EXPECT_TRUE(telemetry.Posts("doh").empty()) << "no batch is full";

    auto sender = std::make_shared<DNSReportSender>(DNSReportSender::ActionDoh);
    // Here samprate is a text and buffer a number; the parser has to take both forms.
    sender->paserWebInfo(json{{"reportUrl", telemetry.Url()}, {"samprate", "1"}, {"buffer", 2}}.dump());
    EXPECT_EQ(sender->Model(), "Bench");
    sender->addLine("first");
    // An empty line must not count. If it did, the buffer of 2 would be full here and the next
    // check would find a post.
    sender->addLine("");
    EXPECT_TRUE(telemetry.Posts("doh").empty());
    sender->addLine("second");
    const auto posts = telemetry.Posts("doh");
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_EQ(posts[0].lines.size(), 2u);
    EXPECT_EQ(Split(posts[0].lines[0], "|_|")[0], "first");
    EXPECT_EQ(Split(posts[0].lines[1], "|_|")[0], "second");
    const auto fields = Split(posts[0].lines[0], "|_|");
    // Fatal, because the lines below index into the fields.
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[4], "uuid=device-1");
    EXPECT_EQ(fields[8], "traceid=" + Platform::traceID);

    // A ping configuration without "rep_interval" keeps what it read before the gap.
    auto udp = std::make_shared<DNSReportSender>(DNSReportSender::ActionUDPing);
    udp->paserWebInfo(json{{"reportUrl", "http://elsewhere"}, {"buffer", 4}}.dump());
    EXPECT_EQ(udp->reportUrl(), "http://elsewhere");
    EXPECT_EQ(udp->buffer(), 4);
    EXPECT_TRUE(
        LoggedText("---paserWebInfo---Exception =[json.exception.out_of_range.403] key 'rep_interval' not found"));
}

// Reports handed over before any reporter exists must be kept and sent once the switches arrive.
// The rest checks the stay-time records and the prober's first line.
TEST_F(DownloadTelemetryTest, SwitchesCreateReportersThatReplayWhatCameBefore) {
    TelemetryServer telemetry;
    UdpEcho echo;
    // No reporter exists yet, so the report waits among the pending ones until code 27 brings the
    // switches.
    Platform::sdkCallBack(41, R"({"report":"doh-early"})");
    Platform::addSceneReport(R"({"kingdom":"loading","value":"12"})");
    Platform::addSceneReport(std::nullopt);
    EXPECT_TRUE(LoggedText("report is null!"));
    const json reporter{{"reportUrl", telemetry.Url()}, {"samprate", 1}, {"buffer", 1}, {"rep_interval", 60}};
    json ping = reporter;
    ping.update({{"enable", 1},
                 {"port", echo.Port()},
                 {"period", 60},
                 {"count", 3},
                 {"interval", 5},
                 {"samprate", 1},
                 {"hosts", {"127.0.0.1"}}});
    json doh = reporter;
    doh["enable"] = 1;
    json stay = reporter;
    stay["enable"] = 1;
    Platform::sdkCallBack(27, json{{"ping_sw", ping}, {"doh_sw", doh}, {"stay_sw", stay}}.dump().c_str());
    EXPECT_TRUE(Platform::PendingDohReports().empty());

    const auto dohPosts = telemetry.Posts("doh");
    ASSERT_FALSE(dohPosts.empty());
    // Looks at the last post because other doh lines may have gone out before the replayed one.
    EXPECT_EQ(Split(dohPosts.back().lines[0], "|_|")[0], "doh-early") << "replayed in arrival order, last";
    ProfilerRecord::beginLoadingRecord("scene", "map", "terrain", "splat");
    ProfilerRecord::endLoadingRecord("scene", "map", "terrain", "splat", 5, 6);
    // The first end call used up the record, so this one finds none: it logs that the key does not
    // exist and posts nothing.
    ProfilerRecord::endLoadingRecord("scene", "map", "terrain", "splat", 5, 6);
    EXPECT_TRUE(LoggedText("loading|scene|map|terrain|splat不存在"));
    ProfilerRecord::loadingRecord("k", "p", "c", "f", "g", "ev", 0, 0, 0);
    const auto stayPosts = telemetry.Posts("staytime");
    // The early scene report, the first endLoadingRecord and the loadingRecord call make three;
    // the null report and the repeated end add none.
    ASSERT_EQ(stayPosts.size(), 3u);
    // The first 36 characters end at "netw", just before values that depend on the machine.
    EXPECT_EQ(stayPosts[0].lines[0].substr(0, 36), "|_|kingdom=loading|_|value=12|_|netw");
    // Comparing `find` with 0 tests for a prefix. The prefix stops at "value=", so the number
    // after it is not compared.
    EXPECT_EQ(stayPosts[1].lines[0].find("|_|kingdom=loading|_|phylum=scene|_|class=map|_|family=terrain|_|genus=splat"
                                         "|_|value2=5|_|value3=6|_|value="),
              0u);
    EXPECT_EQ(stayPosts[2].lines[0].find("|_|kingdom=k|_|phylum=p|_|class=c|_|family=f|_|genus=g|_|value=0|_|value2=0"
                                         "|_|value3=0|_|event_name=ev|_|"),
              0u);

    // The prober's first cycle reaches the reporter.
    std::vector<TelemetryPost> udping;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The prober works on its own thread, so this polls without running frames; Posts() waits for
    // handed-over batches on each pass.
    while ((udping = telemetry.Posts("udping")).empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_EQ(udping.size(), 1u);
    const std::string line = udping[0].lines[0];
    EXPECT_EQ(line.find("|_|host=127.0.0.1|_|port=" + std::to_string(echo.Port()) + "|_|sent=3|_|received=3|_|loss=0"),
              0u)
        << line;
    EXPECT_NE(line.find("|_|count=3|_|ret=3|_|network="), std::string::npos) << line;
}

TEST_F(DownloadTelemetryTest, AProberWhoseThreadEndedOnABadSettingStartsAgain) {
    TelemetryServer telemetry;
    UdpEcho echo;
    json ping{{"reportUrl", telemetry.Url()},
              {"buffer", 1},
              {"rep_interval", 60},
              {"port", echo.Port()},
              {"period", 60},
              {"count", 1},
              {"interval", 5},
              {"samprate", 0},
              {"hosts", {"127.0.0.1"}}};
    auto prober = std::make_shared<UDPing>();
    ASSERT_TRUE(prober->setWebInfo(ping.dump()));
    prober->startPing();  // a samprate of 0 ends the thread at its first cycle, once it has added the host
    const auto added = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (prober->hosts().empty() && std::chrono::steady_clock::now() < added) std::this_thread::yield();
    ASSERT_EQ(prober->hosts().size(), 1u);
    // Let it end. Were it slower, the test would pass without showing the restart, never fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ping["samprate"] = 1;
    ASSERT_TRUE(prober->setWebInfo(ping.dump()));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The start is repeated because a call made while the old thread still runs has no effect; a
    // later pass then starts the new one.
    while (telemetry.Posts("udping").empty() && std::chrono::steady_clock::now() < limit) {
        prober->startPing();  // does nothing while a thread runs
        std::this_thread::yield();
    }
    EXPECT_FALSE(telemetry.Posts("udping").empty());
    prober->Dispose();
}

// Leaves a transfer blocked in the server and a long probe cycle running, then checks that
// StopServices returns without waiting for either to finish.
TEST_F(DownloadTelemetryTest, QuitIsPromptWithADownloadAndAProbeUnderWay) {
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    LoopbackHttp stalled([&](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& aResponse) {
            std::unique_lock guard(lock);
            released.wait(guard, [&] { return release; });
            aResponse.set_content("late", "text/plain");
        });
    });
    UdpEcho silent([](int) { return false; });
    Platform::versionInfoString = VersionInfo(stalled.Url(), "");
    Platform::downLoadCUrlPath("/stalled.bin", "1", "2");
    json ping{{"enable", 1},  {"reportUrl", ""}, {"buffer", 1},      {"rep_interval", 60}, {"port", silent.Port()},
              {"period", 60}, {"count", 1000},   {"interval", 1000}, {"samprate", 1},      {"hosts", {"127.0.0.1"}}};
    Platform::sdkCallBack(
        27, json{{"ping_sw", ping}, {"doh_sw", {{"enable", 0}}}, {"stay_sw", {{"enable", 0}}}}.dump().c_str());
    // Waits for the first probe packet, so the stop below really meets a running cycle.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (silent.Received() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    ASSERT_GT(silent.Received(), 0) << "the probe is under way";
    Platform::StopServices();  // joins the prober's thread and ends the download, with both under way
    {
        // Only now may the handler go on. Since `release` is still false, StopServices came back
        // while the transfer was blocked; without the release the handler would keep waiting.
        std::lock_guard guard(lock);
        EXPECT_FALSE(release) << "the server still holds the transfer";
        release = true;
    }
    released.notify_all();
    FramesUntil([&] { return !mResults.empty(); });
    // The stopped download still reports a result, with an error number, and leaves no file under
    // its final name.
    EXPECT_EQ(mResults[0]["errornu"], "7");
    EXPECT_FALSE(fs::exists(mData / "stalled.bin"));
}

TEST_F(DownloadTelemetryTest, ScriptsDownloadWithTheirOwnCallbacksAndHearRefusedPaths) {
    LoopbackHttp cdn([](httplib::Server& aServer) {
        aServer.Get(R"(/(.*))", [](const httplib::Request&, httplib::Response& aResponse) {
            aResponse.set_content("script bytes", "text/plain");
        });
    });
    auto env = std::make_unique<Engine::ScriptEnvironment>(
        Engine::ScriptEnvironment::Options{std::make_shared<Engine::Testing::NoModules>()});
    Platform::versionInfoString = VersionInfo(cdn.Url(), "");
    env->EvalToString("globalThis.cdn = '" + cdn.Url() + "'; globalThis.data = '" + mData.string() + "';", "setup.js");
    // The script logs both return values first: 0 for the accepted request and 2 for the repeat of
    // the same path. The refused path and the finished download follow.
    env->EvalToString(R"JS(
const host = require('host');
const { DownloaderWrap, PlatformWrap } = host.Quorvalin.Game.SDK;
globalThis.log = [];
PlatformWrap.InitSDK('{}', (code, text) => { if (code === 44) log.push(JSON.parse(text).errordesc); });
const dl = new host.Downloader();
dl.add_cdn_prefix(cdn, 1, 1, 1);
dl.start();
const done = (uri, code) => log.push(uri + ' ' + code);
log.push('accepted ' + DownloaderWrap.DownloaderRequest(dl, '/s.txt', data + '/t/s.txt', data + '/s.txt', done, '', 0, 0));
log.push('same path ' + DownloaderWrap.DownloaderRequest(dl, '/s.txt', data + '/t/s.txt', data + '/s.txt', done, '', 0, 0));
host.Platform.downLoadCUrlPath('/../../outside.txt', '1', '2');
)JS",
                      "downloads.js");
    // Evaluation returns text, hence the comparison with "4": two return values, one refusal and
    // one completion.
    FramesUntil([&] { return env->EvalToString("log.length", "count.js") == "4"; });
    // "/s.txt 0" appears once, so the request refused with 2 did not run its callback.
    EXPECT_EQ(env->EvalToString("log.join()", "log.js"), "accepted 0,same path 2,invalid path,/s.txt 0");
    // The environment goes before the collection, so objects that only its scripts held can be
    // freed by it.
    env.reset();
    Engine::ScriptEnvironment::CollectGarbage();
}

}  // namespace
}  // namespace Quorvalin::Testing
