/*
 * Steps a test-owned clock and the engine's frame loop together, so that engine time moves only by
 * the deltas a test passes while sockets work in real time. SetUp installs the clock before the
 * network manager starts; TearDown shuts the manager down before it drains the main-thread queue.
 * Connect waits through RunUntil, which goes through Pump, whereas WaitFor leaves both clock and
 * frames alone.
 */
#include "NetFixture.h"

#include <chrono>
#include <thread>

#include "base/Dispatch.h"
#include "host/net/NetworkMgr.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::Net::Testing {

void NetTest::SetUp() {
    LogTest::SetUp();
    Engine::Time::SetClock([this] { return mNow.load(); });
    NetworkMgr::Instance().Init();
}

void NetTest::TearDown() {
    NetworkMgr::Instance().Shutdown();
    // Emptied while the members that the handlers reach through `this` still exist.
    Engine::MainThread::Drain();
    LogTest::TearDown();
}

std::shared_ptr<NetConnection> NetTest::MakeClient(bool aIpv6, int aLimit, int aTimeoutMs) {
    auto conn = NetConnection::Create(
        [this](Engine::ScriptBuffer aPayload) {
            mPayloads.push_back(aPayload.Bytes());
            return 0;
        },
        aIpv6,
        [this](bool aIsPing) {
            mPings.push_back(aIsPing);
            return 0;
        },
        aLimit, aTimeoutMs);
    conn->OnConnectLose([this] { ++mLosses; });
    return conn;
}

bool NetTest::Connect(NetConnection& aConn, int aPort, const std::string& aHost) {
    bool done = false;
    bool result = false;
    aConn.ConnectTo(aHost, aPort, [&](bool aResult) {
        done = true;
        result = aResult;
    });
    // A missing callback fails the test here; the false returned then looks the same as a refused
    // connection.
    EXPECT_TRUE(RunUntil([&] { return done; })) << "no connect callback";
    return result;
}

bool NetTest::RunUntil(const std::function<bool()>& aDone, double aDelta) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Pump(1, aDelta);
        // Checked after the frame, so one frame runs even when the condition already held.
        if (aDone()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

bool NetTest::WaitFor(const std::function<bool()>& aDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void NetTest::Pump(int aCount, double aDelta) {
    for (int i = 0; i < aCount; ++i) {
        mNow = mNow + aDelta;
        Engine::FrameLoop::RunFrame(aDelta);
    }
}

int NetTest::Logged(const std::string& aText) {
    int n = 0;
    // Each match adds one, so a line that repeats the text still counts once.
    for (const auto& line : Lines()) n += line.find(aText) != std::string::npos;
    return n;
}

}  // namespace Quorvalin::Framework::Net::Testing
