// The scripts' HTTP helpers against a real HTTP server on loopback.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "NetFixture.h"
#include "host/core/log/Log.h"
#include "host/net/NetworkUtil.h"
#include "platform/engine/web/WebRequestAsyncOperation.h"

namespace Quorvalin::Framework::Net::Testing {
namespace {

// Adds an HTTP server that runs on a thread of its own beside the engine's frames. Its handlers
// run off the main thread, so what they record is read under mSeenLock.
class NetworkUtilTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        mHttp.Get("/ok",
                  [](const httplib::Request&, httplib::Response& aRes) { aRes.set_content("hello", "text/plain"); });
        // 1300 ms lies between one and two seconds. A limit of 1999 ms, cut to one whole second,
        // expires before the answer; 999 ms is cut to zero, which means no limit, and the answer
        // arrives.
        mHttp.Get("/slow", [](const httplib::Request&, httplib::Response& aRes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            aRes.set_content("late", "text/plain");
        });
        mHttp.Post("/echo", [this](const httplib::Request& aReq, httplib::Response& aRes) {
            {
                // The inner block releases the lock before the answer is written.
                std::lock_guard guard(mSeenLock);
                mSeenType = aReq.get_header_value("Content-Type");
            }
            // The added "!" proves that the body went through the server and came back.
            aRes.set_content(aReq.body + "!", "application/octet-stream");
        });
        // Binding comes before the thread starts, so mPort is known and constant by the time a
        // handler or test uses it.
        mPort = mHttp.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called, hence the thread. The wait below keeps
        // a test from sending, or TearDown from stopping, before the server runs.
        mServing = std::thread([this] { mHttp.listen_after_bind(); });
        while (!mHttp.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // stop() makes listen_after_bind return, which lets join() end. Both come before the
        // engine is torn down, so no handler is still running by then.
        mHttp.stop();
        mServing.join();
        NetTest::TearDown();
    }
    std::string Url(const std::string& aPath) const { return "http://127.0.0.1:" + std::to_string(mPort) + aPath; }

    /// What a callback was given: a body or none, an error or none.
    struct Outcome {
        int calls = 0;
        std::optional<std::string> body;
        std::optional<std::string> error;
    };
    // Keeps the latest outcome and counts the calls, so a second call overwrites the first but
    // still shows in `calls`. An empty body stays distinct from no body.
    static void Note(Outcome& aOutcome, const std::optional<Engine::ScriptBuffer>& aBody,
                     const std::optional<std::string>& aError) {
        ++aOutcome.calls;
        aOutcome.body.reset();
        if (aBody) aOutcome.body.emplace(aBody->Bytes().begin(), aBody->Bytes().end());
        aOutcome.error = aError;
    }
    // The handler holds a reference, so aOutcome has to outlive the request.
    JsIntegration::ActionDownloadHandlerWithError Into(Outcome& aOutcome) {
        return [&aOutcome](std::optional<Engine::ScriptBuffer> aBody, std::optional<std::string> aError) {
            Note(aOutcome, aBody, aError);
        };
    }

    httplib::Server mHttp;
    std::thread mServing;
    int mPort = 0;
    std::mutex mSeenLock;
    std::string mSeenType;
};

TEST_F(NetworkUtilTest, GetOutcomesReachTheCallbackOnTheMainThread) {
    // Taken from a server that is gone after the block, so connecting to this port is refused.
    int refusedPort = 0;
    {
        LoopbackServer gone;
        refusedPort = gone.Port();
    }
    struct Case {
        std::string url;
        int timeoutMs;
        std::optional<std::string> body;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {Url("/ok"), 3000, "hello", std::nullopt},
        {Url("/missing"), 3000, std::nullopt, "HTTP/1.1 404 Not Found"},
        {"http://127.0.0.1:" + std::to_string(refusedPort) + "/", 3000, std::nullopt,
         "Cannot connect to destination host"},
        {Url("/slow"), 1999, std::nullopt, "Request timeout"},  // one whole second
        {Url("/slow"), 999, "late", std::nullopt},              // below a second: no time-out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + std::to_string(c.timeoutMs));
        Outcome outcome;
        const auto main = std::this_thread::get_id();
        bool onMain = false;
        auto operation = NetworkUtil::HttpGet(
            c.url,
            [&](std::optional<Engine::ScriptBuffer> aBody, std::optional<std::string> aError) {
                onMain = std::this_thread::get_id() == main;
                Note(outcome, aBody, aError);
            },
            c.timeoutMs);
        ASSERT_TRUE(operation);
        ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
        // Three further frames give a mistaken second call the chance to show before the count is
        // checked.
        Pump(3);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(outcome.body, c.body);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_TRUE(operation->isDone());
        EXPECT_EQ(operation->progress(), 1);
    }
    // Without a callback, completion can be seen only on the operation itself.
    auto unreported = NetworkUtil::HttpGet(Url("/ok"), nullptr, 0);
    ASSERT_TRUE(RunUntil([&] { return unreported->isDone(); }));
}

TEST_F(NetworkUtilTest, AGetWhoseCallbackFailsIsCalledAgainWithTheMessage) {
    std::vector<std::string> seen;
    NetworkUtil::HttpGet(
        Url("/ok"),
        [&](std::optional<Engine::ScriptBuffer> aBody, std::optional<std::string> aError) {
            const std::string body = aBody ? std::string(aBody->Bytes().begin(), aBody->Bytes().end()) : "none";
            seen.push_back(body + "|" + aError.value_or("none"));
            // Only the first call throws. The second record therefore shows what a failing handler
            // is given: no body, and the exception's message as the error.
            if (seen.size() == 1) throw std::runtime_error("handler broke");
        },
        3000);
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
    Pump(3);
    // The first entry is the normal result with no error, the second the repeat after the throw;
    // the frames pumped above would have shown a third.
    EXPECT_EQ(seen, (std::vector<std::string>{"hello|none", "none|handler broke"}));
    EXPECT_EQ(Logged("]get url:" + Url("/ok") + " exception:handler broke"), 1);
}

TEST_F(NetworkUtilTest, AnUnresolvedHostIsTriedOnceMoreWithThePlatformClient) {
    Outcome outcome;
    // The top-level domain "invalid" is reserved and never resolves, so the first attempt fails
    // without depending on a real host.
    NetworkUtil::HttpGet("http://name.invalid/", Into(outcome), 3000);
    ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
    Pump(3);
    // One call in all: the failed first attempt is not reported, only the outcome of the second.
    EXPECT_EQ(outcome.calls, 1);
    // The engine's own text would be "Cannot resolve destination host": the platform client answered.
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.body);
    EXPECT_NE(*outcome.error, NetworkUtil::UnresolvedHost);
    EXPECT_NE(outcome.error->find("GET http://name.invalid/"), std::string::npos) << *outcome.error;
    EXPECT_EQ(Logged("]get url:http://name.invalid/ exception:GET http://name.invalid/"), 1);
}

TEST_F(NetworkUtilTest, PostSendsTheBytesWithTheirTypeAndWaitsFrameByFrame) {
    struct Case {
        std::string type;
        std::string seenType;
    };
    // An empty type is sent as application/octet-stream.
    for (const Case& c :
         {Case{"application/x-protobuf", "application/x-protobuf"}, Case{"", "application/octet-stream"}}) {
        SCOPED_TRACE(c.type);
        Outcome outcome;
        // The length is given because the text starts with a zero byte: 2 escaped bytes and 7
        // letters make 9. Without it the string would end at that zero and be empty.
        const std::string body("\x00\x01payload", 9);
        NetworkUtil::HttpPost(Url("/echo"), c.type, Engine::ScriptBuffer(Bytes(body.begin(), body.end())),
                              Into(outcome), 3000);
        // HttpPost returns before the callback is made; it takes frames, run by RunUntil, to
        // deliver the outcome.
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.body, body + "!");
        EXPECT_EQ(outcome.error, std::nullopt);
        // Held to the end of this iteration only, so the handler can take the lock for the next
        // request.
        std::lock_guard guard(mSeenLock);
        EXPECT_EQ(mSeenType, c.seenType);
    }
    Outcome failed;
    // A status of 404 arrives as an error without a body. The second post has no callback, so it
    // checks only that a null one is accepted.
    NetworkUtil::HttpPost(Url("/nowhere"), "", Engine::ScriptBuffer(Bytes{1}), Into(failed), 0);
    NetworkUtil::HttpPost(Url("/echo"), "", Engine::ScriptBuffer(Bytes{1}), nullptr, 0);
    ASSERT_TRUE(RunUntil([&] { return failed.calls > 0; }));
    EXPECT_EQ(failed.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(failed.body, std::nullopt);
}

/// One HTTP request read off a raw connection: its head and body.
std::pair<std::string, std::string> ReadRequest(Peer& aPeer) {
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) head += static_cast<char>(aPeer.Read(1)[0]);
    const size_t at = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ", and stoul stops at the CR after the digits. A head
    // without that field is taken to have an empty body.
    const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
    const Bytes body = aPeer.Read(length);
    return {head, std::string(body.begin(), body.end())};
}

TEST_F(NetworkUtilTest, TheLogUploadsItsFilesAsAMultipartFormThroughTheEngineRequest) {
    // The log uploads through whatever poster is set here; this routes it through the engine's web
    // request.
    Log::SetHttpPost(&NetworkUtil::PostForLog);
    Log::Info("a line worth reading");
    // Writes the line out first, because the upload sends the file's content.
    Log::FlushToFile();
    // A raw socket server, so that the exact bytes of the form can be checked without an HTTP
    // parser in between.
    LoopbackServer logServer;
    Log::LogServerUrl("http://127.0.0.1:" + std::to_string(logServer.Port()));
    std::vector<bool> failed;
    Log::UploadLogFile([&](bool aFailed) { failed.push_back(aFailed); }, true);
    auto peer = logServer.Accept();
    const auto [head, body] = ReadRequest(*peer);
    peer->Write(Text("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    ASSERT_TRUE(RunUntil([&] { return failed.size() == 1; }));
    EXPECT_FALSE(failed[0]);

    EXPECT_TRUE(head.starts_with("POST /logfile HTTP/1.1\r\n")) << head;
    const size_t typeAt = head.find("Content-Type: multipart/form-data; boundary=");
    ASSERT_NE(typeAt, std::string::npos) << head;
    // 44 is the length of the text searched for above, so the boundary runs from there to the end
    // of that header line.
    const size_t boundaryAt = typeAt + 44;
    const std::string boundary = head.substr(boundaryAt, head.find("\r\n", boundaryAt) - boundaryAt);
    // The parts, split at the delimiters.
    std::vector<std::string> parts;
    const std::string delimiter = "--" + boundary;
    for (size_t at = body.find(delimiter); at != std::string::npos;) {
        const size_t next = body.find(delimiter, at + delimiter.size());
        // No further delimiter means this is the closing one, which has to be followed by "--" and
        // a line break and nothing more.
        if (next == std::string::npos) {
            EXPECT_EQ(body.substr(at), delimiter + "--\r\n");
            break;
        }
        // Leaves out the CR LF after this delimiter and the one before the next. With a
        // 3-character delimiter in "--b\r\nX\r\n--b", `next` is 8, so the part starts at 5 and is
        // 8 - 0 - 3 - 4 = 1 long: "X".
        parts.push_back(body.substr(at + delimiter.size() + 2, next - at - delimiter.size() - 4));
        at = next;
    }
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts[0].starts_with("Content-Disposition: form-data; name=deviceInfo\r\n")) << parts[0];
    EXPECT_TRUE(parts[1].starts_with("Content-Disposition: form-data; name=file; filename=\"game_")) << parts[1];
    EXPECT_NE(parts[1].find("]a line worth reading"), std::string::npos);

    // The log adds "/logfile" to this address, a path the fixture's server does not serve. The 404
    // has to reach the callback as true, meaning failed.
    Log::LogServerUrl(Url("/nowhere"));
    Log::UploadLogFile([&](bool aFailed) { failed.push_back(aFailed); }, true);
    ASSERT_TRUE(RunUntil([&] { return failed.size() == 2; }));
    EXPECT_TRUE(failed[1]);
    EXPECT_EQ(Logged("]upload failed:url:" + Url("/nowhere") + "/logfile code:404 err: "), 1);
}

TEST_F(NetworkUtilTest, TheLogServerDecodesErrorReportsAndTheUploadWithItsOwnParsers) {
    struct Upload {
        std::string name, filename, content;
    };
    // Guards both vectors, which the server's threads fill while the test polls them.
    std::mutex seenLock;
    std::vector<nlohmann::json> messages;
    std::vector<Upload> uploads;
    httplib::Server logServer;
    logServer.Post("/logmsg", [&](const httplib::Request& aReq, httplib::Response&) {
        std::lock_guard guard(seenLock);
        messages.push_back(nlohmann::json::parse(aReq.body));
    });
    logServer.Post("/logfile", [&](const httplib::Request& aReq, httplib::Response&) {
        std::lock_guard guard(seenLock);
        // The map is ordered by name, and equal names keep their arrival order, so the device
        // information comes before the file in `uploads`.
        for (const auto& [name, file] : aReq.files) uploads.push_back({name, file.filename, file.content});
    });
    const int port = logServer.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { logServer.listen_after_bind(); });
    while (!logServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Log::SetHttpPost(&NetworkUtil::PostForLog);
    Log::SetReportSink([](const std::string&) {});
    Log::InitSendLoop();
    // Has to come before reporting is enabled and the address set, or old reports would add to the
    // count of messages below.
    Pump(1);  // reports earlier tests left queued go out unposted
    Log::EnableReport = true;
    Log::LogServerUrl("http://127.0.0.1:" + std::to_string(port));
    // This single call is expected to cause both the posted message and the upload of the log
    // file.
    Log::FatalForJs("n", "broken state");
    const bool arrived = RunUntil([&] {
        std::lock_guard guard(seenLock);
        return !messages.empty() && uploads.size() >= 2;
    });
    // Stopped and joined before the assertion: a failed ASSERT returns at once, and destroying a
    // thread that is still joinable ends the process. After the join no handler runs, so the
    // vectors are read without the lock.
    logServer.stop();
    serving.join();
    ASSERT_TRUE(arrived) << "reports: " << messages.size() << ", parts: " << uploads.size();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["logStr"], "[FATAL][JS]broken state");
    // deviceInfo is JSON text inside a JSON string, so it is parsed a second time. The upload's
    // first part holds the same number of entries.
    EXPECT_EQ(nlohmann::json::parse(std::string(messages[0]["deviceInfo"])).size(), 9u);
    EXPECT_EQ(std::string(messages[0]["stamp"]).size(), 17u);  // yyyyMMdd HH:mm:ss
    // The server's parser splits the form and hands on each part's bytes; it reads names only when
    // quoted, and the form names its parts unquoted, so the parts are told apart by what they hold.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(uploads[0].content).size(), 9u);
    EXPECT_NE(uploads[1].content.find("][FATAL][JS]broken state"), std::string::npos);
    EXPECT_EQ(uploads[1].content.back(), '\n');  // the file's bytes whole, without the delimiter's CR LF
}

}  // namespace
}  // namespace Quorvalin::Framework::Net::Testing
