// What the scripts see of the game-server connection and the HTTP helpers.

#include <gtest/gtest.h>

#include <memory>

#include "NetFixture.h"
#include "ScriptEngineSupport.h"
#include "host/net/NetworkMgr.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Framework::Net::Testing {
namespace {

// The initializer registers the environment before main runs the tests. GoogleTest owns the object
// and calls its TearDown once, after the last test.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class NetFromScripts : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        mEnv = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<Engine::Testing::NoModules>()});
        Eval("global.Net = require('host').Quorvalin.Framework.Net;");
    }
    void TearDown() override {
        NetworkMgr::Instance().Shutdown();  // drops the scripts' handlers
        // The environment goes only after the handlers that point into it. NetTest::TearDown then
        // calls Shutdown a second time, so Shutdown has to bear repeated calls.
        mEnv.reset();
        Engine::ScriptEnvironment::CollectGarbage();
        NetTest::TearDown();
    }
    std::string Eval(const std::string& aCode) { return mEnv->EvalToString(aCode, "test.js"); }
    // Evaluates the condition after each frame. Only the text "true" ends the wait: a merely
    // truthy value such as 1 runs into the time limit.
    bool RunUntilScript(const std::string& aCondition) {
        return RunUntil([&] { return Eval(aCondition) == "true"; });
    }

    std::unique_ptr<Engine::ScriptEnvironment> mEnv;
};

TEST_F(NetFromScripts, AScriptConnectsSendsReceivesAndHearsOfTheLoss) {
    LoopbackServer server;
    // State is kept on `global` because later Eval calls read it back, and the handlers change it
    // between them.
    Eval(R"(
        global.got = []; global.pings = []; global.lost = 0; global.result = null;
        global.c = Net.NetConnection.Create(p => { got.push(Array.from(new Uint8Array(p)).join(',')); return 0; },
                                            false, isPing => { pings.push(isPing); return 0; }, 1000, 3000);
        c.OnConnectLose = () => { lost++; };
        c.ConnectTo('127.0.0.1', )" +
         std::to_string(server.Port()) + R"(, ok => { result = ok; });
        [c.Status, c.PingValue, Net.NetworkMgr.Instance.GetDefaultConnection() === c].join()
    )");
    ASSERT_TRUE(RunUntilScript("result === true"));
    EXPECT_EQ(Eval("c.Status"), "2");
    auto peer = server.Accept();
    // Three payload bytes give a Size of 24, so the frame adds 21 around them. Listing the array
    // again after Send shows that the script's own bytes were left unchanged.
    EXPECT_EQ(Eval("global.bytes = new Uint8Array([5, 6, 7]); const b = c.Send(bytes, false);"
                   "[b !== null, b.Size, Array.from(bytes).join()].join()"),
              "true,24,5,6,7");
    const auto frame = peer->ReadFrame();
    EXPECT_EQ(frame.payload, (Bytes{5, 6, 7}));
    EXPECT_TRUE(frame.digest);
    Eval("c.Ping()");
    // A ping has no payload: four zero bytes and a 2. The server's answer, written below with a 4,
    // reaches the script's handler as isPing false.
    EXPECT_EQ(peer->Read(5), (Bytes{0, 0, 0, 0, 2}));
    peer->Write(ServerFrame({9, 8}));
    peer->Write({0, 0, 0, 0, 4});
    ASSERT_TRUE(RunUntilScript("got.length === 1 && pings.length === 1"));
    EXPECT_EQ(Eval("[got[0], pings[0], c.PingValue >= 0].join()"), "9,8,false,true");
    peer->Close();
    ASSERT_TRUE(RunUntilScript("lost === 1"));
    EXPECT_EQ(Eval("c.Status"), "0");
    // join() writes null as nothing, so two refused sends leave just the comma. The connection is
    // already lost here.
    EXPECT_EQ(Eval("[c.Send(new Uint8Array(0), false), c.Send(null, false)].join()"), ",");
}

TEST_F(NetFromScripts, AScriptGetsAWebPageOrAnErrorAndNullForTheOther) {
    // The inner server gives up its port at the end of the block, which leaves a number where a
    // connection is refused.
    int refusedPort = 0;
    {
        LoopbackServer gone;
        refusedPort = gone.Port();
    }
    LoopbackServer web;
    Eval("global.answer = null; global.op = Net.NetworkUtil.HttpGet('http://127.0.0.1:" + std::to_string(web.Port()) +
         "/x', (body, error) => { answer = [body.byteLength, error === null]; }, 3000);"
         "global.refused = null; Net.NetworkUtil.HttpGet('http://127.0.0.1:" +
         std::to_string(refusedPort) + "/', (body, error) => { refused = [body === null, error]; }, 3000);");
    auto peer = web.Accept();
    // Reading byte by byte stops right at the blank line and asks for nothing beyond the head, as
    // a GET has no body here.
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) head += static_cast<char>(peer->Read(1)[0]);
    peer->Write(Text("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody"));
    // Both requests were started by one Eval and may end in either order, so the wait covers both.
    ASSERT_TRUE(RunUntilScript("answer !== null && refused !== null"));
    EXPECT_EQ(Eval("[answer.join(), op.isDone, op.progress].join()"), "4,true,true,1");
    EXPECT_EQ(Eval("refused.join()"), "true,Cannot connect to destination host");
}

}  // namespace
}  // namespace Quorvalin::Framework::Net::Testing
