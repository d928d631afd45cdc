#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "EngineFixture.h"
#include "RpcClient.h"
#include "TempFolder.h"
#include "host/devtools/automation/AsyncTcpServer.h"
#include "host/devtools/automation/ByteBuilder.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/SimpleProtocolFilter.h"
#include "host/devtools/automation/VelkorManager.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Velkor {
namespace {

using Testing::Frame;
using Testing::FreePort;
using Testing::RpcClient;

// ---- Dispatcher ----

std::string Handle(RPCParser& aParser, const std::string& aRequest) {
    std::string method;
    ByteBuilder* reply = aParser.HandleMessage(aRequest, method);
    return reply ? std::string(reply->View()) : std::string("<none>");
}

RPCParser ParserWithEcho() {
    RPCParser parser;
    parser.addRpcMethod("Four", [](const Json::array_t*) { return Json(4); });
    parser.addRpcMethod("NaN", [](const Json::array_t*) { return Json::array({std::nan(""), 1.5}); });
    parser.addRpcMethodBB("Echo", [](const Json::array_t* aParams, ByteBuilder& aOut) {
        aOut.Append("\"");
        aOut.AppendEscaped(aParams && !aParams->empty() ? (*aParams)[0].get<std::string>() : "");
        aOut.Append("\"");
    });
    parser.addRpcMethod("Throws", [](const Json::array_t*) -> Json { throw std::runtime_error("bad \"thing\"\n"); });
    return parser;
}

TEST(RpcDispatch, RepliesHaveTheSpecifiedBytes) {
    auto parser = ParserWithEcho();
    const struct {
        std::string request;
        std::string reply;
    } cases[] = {
        {R"({"method":"Four","id":7})", R"({"jsonrpc":"2.0","id":7,"result":4})"},
        {R"({"method":"Four"})", R"({"jsonrpc":"2.0","id":null,"result":4})"},
        {R"({"method":"Four","id":"a\"b"})", R"({"jsonrpc":"2.0","id":"a\"b","result":4})"},
        {R"({"method":"NaN","id":1})", R"({"jsonrpc":"2.0","id":1,"result":[null,1.5]})"},
        {R"({"method":"Echo","id":7,"params":["x"]})", R"({"jsonrpc":"2.0","id":"7","result":"x"})"},
        {R"({"method":"Echo","params":["x"]})", R"({"jsonrpc":"2.0","id":"","result":"x"})"},
        // Writer replies quote the id's text, escaped so that any id keeps the reply valid.
        {R"({"method":"Echo","id":"q\"\\\u0001","params":["t\"\\\n"]})",
         R"({"jsonrpc":"2.0","id":"q\"\\\u0001","result":"t\"\\\n"})"},
        {R"({"id":3})", "<none>"},
    };
    for (const auto& c : cases) {
        const std::string reply = Handle(parser, c.request);
        EXPECT_EQ(reply, c.reply) << c.request;
        if (reply != "<none>") {
            EXPECT_TRUE(nlohmann::json::accept(reply)) << reply;
        }
    }
}

TEST(RpcDispatch, FailuresGiveOneErrorObjectWithCodeOne) {
    auto parser = ParserWithEcho();
    for (const std::string request : {R"({"method":"Nope","id":2})", R"({"method":"Throws","id":2})"}) {
        const auto reply = nlohmann::json::parse(Handle(parser, request));
        EXPECT_EQ(reply["id"], 2) << request;
        EXPECT_EQ(reply["error"]["code"], 1) << request;
        EXPECT_FALSE(reply.contains("result")) << request;
    }
    const auto thrown = nlohmann::json::parse(Handle(parser, R"({"method":"Throws","id":2})"));
    EXPECT_NE(thrown["error"]["message"].get<std::string>().find("bad \"thing\""), std::string::npos);
    std::string method;
    for (const std::string bad : {"[1]", "{\"method\":\"Four\",\"params\":3}", "{not json"})
        EXPECT_ANY_THROW(parser.HandleMessage(bad, method)) << bad;
}

// ---- Framing ----

std::vector<std::string> Feed(SimpleProtocolFilter& aFilter, const std::string& aBytes, size_t aChunk, bool& aOk) {
    aOk = true;
    for (size_t at = 0; at < aBytes.size() && aOk; at += aChunk) {
        Packet packet;
        const std::string part = aBytes.substr(at, aChunk);
        packet.ExpandTo(static_cast<int>(part.size()));
        std::copy(part.begin(), part.end(), packet.bytes.begin());
        packet.size = static_cast<int>(part.size());
        aOk = aFilter.input(packet);
    }
    return aFilter.swap_msgs();
}

TEST(Framing, FramesAnySplitAndSizeUpToTheLimit) {
    const std::string big(3 * 1024 * 1024, 'x');
    const std::string two = Frame("{\"a\":1}") + Frame("{\"b\":2}");
    const struct {
        std::string bytes;
        size_t chunk;
        std::vector<std::string> messages;
    } cases[] = {
        {two, two.size(), {"{\"a\":1}", "{\"b\":2}"}},
        {two, 1, {"{\"a\":1}", "{\"b\":2}"}},
        {Frame(big), 1500, {big}},
        {Frame(""), 4, {}},  // an empty frame waits for one more byte
        {Frame("") + Frame("z"), 100, {"", "z"}},
    };
    for (const auto& c : cases) {
        SimpleProtocolFilter filter;
        bool ok = false;
        EXPECT_EQ(Feed(filter, c.bytes, c.chunk, ok), c.messages) << c.bytes.size() << "/" << c.chunk;
        EXPECT_TRUE(ok);
    }
}

TEST(Framing, RefusesNegativeAndOversizedLengths) {
    for (const int32_t length : {-1, SimpleProtocolFilter::MaxFrameSize + 1, INT32_MIN}) {
        SimpleProtocolFilter filter;
        bool ok = true;
        const auto messages = Feed(filter, Frame("{\"a\":1}") + Frame("x", length), 64, ok);
        EXPECT_FALSE(ok) << length;
        EXPECT_EQ(messages, std::vector<std::string>{"{\"a\":1}"}) << length;
    }
}

TEST(Framing, ReplyHeaderIsLittleEndian) {
    ByteBuilder content;
    content.Append(std::string(300, 'a'));
    auto packet = SimpleProtocolFilter::pack(content);
    ASSERT_EQ(packet->size, 304);
    EXPECT_EQ(std::vector<uint8_t>(packet->bytes.begin(), packet->bytes.begin() + 4),
              (std::vector<uint8_t>{0x2C, 0x01, 0x00, 0x00}));
    Packet::sPool.Restore(std::move(packet));
}

// ---- The running server ----

class AutomationServer : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        port = FreePort();
        VelkorManager::InitVelkor(port);
        ASSERT_TRUE(VelkorManager::sInstance);
        ASSERT_EQ(VelkorManager::sInstance->ListeningPort(), port);
    }
    void TearDown() override {
        if (VelkorManager::sInstance) VelkorManager::sInstance->Owner()->DestroyImmediate();
        VelkorManager::sInstance.reset();
        EngineTest::TearDown();
    }
    std::function<void()> Pump() {
        return [this] { Frames(1); };
    }
    nlohmann::json Call(RpcClient& aClient, const std::string& aRequest) {
        EXPECT_TRUE(aClient.Send(aRequest));
        auto reply = aClient.Receive(Pump());
        EXPECT_TRUE(reply) << aRequest;
        return reply ? nlohmann::json::parse(*reply) : nlohmann::json();
    }

    int port = 0;
};

TEST_F(AutomationServer, StartsOnlyOnceAndOnlyForAPort) {
    const auto first = VelkorManager::sInstance;
    VelkorManager::InitVelkor(FreePort());
    EXPECT_EQ(VelkorManager::sInstance, first);
    EXPECT_EQ(VelkorManager::sInstance->ListeningPort(), port);
    EXPECT_EQ(first->Owner()->Name(), "VelkorHost[S]");
    EXPECT_TRUE(first->Owner()->KeepOnSceneLoad());
}

TEST_F(AutomationServer, AnswersSeveralClientsThroughGarbageAndDeadPeers) {
    RpcClient a(port), b(port);
    ASSERT_TRUE(a.Connected() && b.Connected());
    EXPECT_EQ(Call(a, R"({"method":"GetSDKVersion","id":7})"),
              nlohmann::json::parse(R"({"jsonrpc":"2.0","id":7,"result":4})"));

    // Garbage between two requests of one segment costs the others nothing.
    ASSERT_TRUE(b.SendRaw(Frame(R"({"method":"GetSDKVersion","id":1})") + Frame("{garbage") + Frame("[]") +
                          Frame(R"({"method":"GetSDKVersion","id":2})")));
    const auto r1 = b.Receive(Pump()), r2 = b.Receive(Pump());
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(nlohmann::json::parse(*r1)["id"], 1);
    EXPECT_EQ(nlohmann::json::parse(*r2)["id"], 2);

    // A peer that dies, or sends a length out of range, goes alone; accepting goes on.
    {
        RpcClient dead(port);
        ASSERT_TRUE(dead.Connected());
        Call(dead, R"({"method":"Ping"})");
    }
    RpcClient bad(port);
    ASSERT_TRUE(bad.SendRaw(Frame("", -5)));
    EXPECT_TRUE(bad.ClosedByPeer(Pump()));
    RpcClient late(port);
    EXPECT_EQ(Call(late, R"({"method":"GetSDKVersion","id":3})")["result"], 4);
    EXPECT_EQ(Call(a, R"({"method":"GetSDKVersion","id":4})")["result"], 4);
    bool disconnectLogged = false;
    for (const auto& m : Logged(Engine::LogType::Info))
        disconnectLogged |=
            m.text.rfind("TCP client 127.0.0.1:", 0) == 0 && m.text.find("has disconnected.") != std::string::npos;
    EXPECT_TRUE(disconnectLogged);
}

TEST_F(AutomationServer, AClientThatNeverReadsDoesNotStallTheFrame) {
    const Engine::Testing::TempFolder temp("qv-velkor-big-");
    const auto path = temp.Path() / "big";
    std::ofstream(path, std::ios::binary) << std::string(4 * 1024 * 1024, 'q');
    RpcClient sleeper(port), other(port);
    const std::string fetch = R"({"method":"FetchFileContent","params":[")" + path.string() + R"("]})";
    std::string many;
    for (int i = 0; i < 30; ++i) many += Frame(fetch);
    ASSERT_TRUE(sleeper.SendRaw(many));
    // 30 replies of 5.6 MB each never read: the frames go on, and so does the other client.
    for (int i = 0; i < 20; ++i) Frames(1);
    EXPECT_EQ(Call(other, R"({"method":"GetSDKVersion","id":9})")["result"], 4);
}

TEST_F(AutomationServer, MethodsOverTheConnection) {
    RpcClient client(port);
    const struct {
        std::string params;
        float scale;
        std::string result;
    } scales[] = {{"[0.5]", 0, "ok"},
                  {"[1.5]", 2, "ok"},
                  {"[2.5]", 2, "ok"},
                  {"[3.7]", 4, "ok"},
                  {"[]", 4, "SetTimeScale need param"}};
    for (const auto& c : scales) {
        EXPECT_EQ(Call(client, R"({"method":"SetTimeScale","params":)" + c.params + "}")["result"], c.result);
        EXPECT_EQ(Engine::Time::TimeScale(), c.scale) << c.params;
    }
    EXPECT_EQ(Call(client, R"({"method":"SetTimeScale"})")["error"]["code"], 1);

    const Engine::Testing::TempFolder temp("qv-velkor-files-");
    const auto& dir = temp.Path();
    std::ofstream(dir / "empty");
    std::ofstream(dir / "abc") << "abc";
    const std::string quoted = (dir / "no\"such").string();
    const struct {
        std::string params;
        nlohmann::json result;
    } files[] = {
        {"[\"" + (dir / "abc").string() + "\"]", {"ok", "YWJj"}},
        {"[\"" + (dir / "empty").string() + "\"]", {"ok", ""}},
        {nlohmann::json::array({quoted}).dump(), {"not found file:" + quoted, ""}},
        {"[]", {"invalid param", ""}},
    };
    for (const auto& c : files)
        EXPECT_EQ(Call(client, R"({"method":"FetchFileContent","params":)" + c.params + "}")["result"], c.result)
            << c.params;

    const auto profiling = Call(client, R"({"method":"GetDebugProfilingData"})")["result"];
    for (const char* key : {"dump", "screenshot", "handleRpcRequest", "packRpcResponse", "sendRpcResponse"})
        EXPECT_TRUE(profiling.contains(key)) << key;
    EXPECT_EQ(Call(client, R"({"method":"Ping"})")["result"].size(), 2u);
    // The script heap and the graphics memory are the profiler's measured figures, in megabytes.
    Engine::Profiler::SetCounter("GC Reserved Memory", 3 * 1048576.0);
    Engine::Profiler::SetCounter("GC Used Memory", 1.5 * 1048576.0);
    Engine::Profiler::SetCounter("Gfx Used Memory", 2 * 1048576.0);
    Engine::Profiler::EndFrame();
    std::string method;
    const auto memory = nlohmann::json::parse(
        VelkorManager::sInstance->Rpc().HandleMessage(R"({"method":"EngineMemoryInfo"})", method)->View());
    const std::string info = memory["result"].get<std::string>();
    EXPECT_EQ(info.rfind("ManagedHeap:3 ManagedUsed:1.5 TotalAllocated:", 0), 0u) << info;
    EXPECT_NE(info.find(" Graphics:2 "), std::string::npos) << info;
    EXPECT_EQ(info.find("TotalAllocated:0 "), std::string::npos) << info;
    EXPECT_TRUE(Call(client, R"({"method":"GetAllScene"})")["result"].is_array());
}

TEST_F(AutomationServer, DumpsWriteOnlyWhatIsAskedForAsValidJson) {
    auto panel = std::make_shared<Engine::SceneObject>("pa\"nel");
    auto shown = std::make_shared<Engine::SceneObject>("shown");
    shown->GetTransform().SetParent(&panel->GetTransform(), false);
    shown->Add<Engine::Text>()->Value("say \"hi\"\nthere");
    auto hidden = std::make_shared<Engine::SceneObject>("hidden");
    hidden->GetTransform().SetParent(&panel->GetTransform(), false);
    hidden->SetActive(false);
    RpcClient client(port);
    const auto tree = Call(client, R"({"method":"Dump","params":[true,"pa\"nel"]})")["result"];
    ASSERT_EQ(tree["children"].size(), 1u);
    const auto& node = tree["children"][0];
    EXPECT_EQ(node["name"], "pa\"nel");
    ASSERT_EQ(node["children"].size(), 1u);  // the inactive child is left out
    EXPECT_EQ(node["children"][0]["payload"]["text"], "say hi\nthere");
    EXPECT_FALSE(node["children"][0].contains("children"));
    EXPECT_EQ(
        Call(client, R"({"method":"Dump","params":[false,"pa\"nel"]})")["result"]["children"][0]["children"].size(),
        2u);
    const auto shallow = Call(client, R"({"method":"Dump","params":[true,"pa\"nel",0]})")["result"];
    EXPECT_FALSE(shallow["children"][0].contains("children"));
    EXPECT_FALSE(Call(client, R"({"method":"Dump","params":[true,"pa\"nel",-1]})")["result"].contains("children"));
    EXPECT_EQ(Call(client, R"({"method":"Dump","params":["yes"]})")["error"]["code"], 1);
    panel->DestroyImmediate();
}

TEST_F(AutomationServer, StopClosesConnectionsAndResetLeavesTheServer) {
    RpcClient client(port);
    Call(client, R"({"method":"Ping"})");
    Engine::SceneManager::LoadScene("Other", true);
    EXPECT_EQ(Call(client, R"({"method":"GetSDKVersion"})")["result"], 4);
    VelkorManager::sInstance->stopListening();
    EXPECT_TRUE(client.ClosedByPeer(Pump()));
    EXPECT_EQ(VelkorManager::sInstance->ListeningPort(), 0);
}

}  // namespace
}  // namespace Quorvalin::Velkor
