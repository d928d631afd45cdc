#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LogFixture.h"
#include "LoopbackServer.h"
#include "host/net/NetConnection.h"

namespace Quorvalin::Framework::Net::Testing {

/// A fresh engine with the network pump subscribed and a real-time clock that the test steps, and
/// a client connection whose handlers record what reaches them.
class NetTest : public Framework::Testing::LogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A registered connection whose handlers fill mPayloads, mPings and mLosses.
    std::shared_ptr<NetConnection> MakeClient(bool aIpv6 = false, int aLimit = 1000, int aTimeoutMs = 3000);
    /// Connects and runs frames until the callback came; its result.
    bool Connect(NetConnection& aConn, int aPort, const std::string& aHost = "127.0.0.1");
    /// Runs frames of `aDelta` (real time passes too) until `aDone` holds; false after 20 s.
    bool RunUntil(const std::function<bool()>& aDone, double aDelta = 0.02);
    /// Waits, running no frame, until `aDone` holds; false after 20 s.
    static bool WaitFor(const std::function<bool()>& aDone);
    /// Runs `aCount` frames.
    void Pump(int aCount = 1, double aDelta = 0.02);
    /// Log lines that contain `aText`.
    int Logged(const std::string& aText);

    std::atomic<double> mNow{100};
    std::vector<Bytes> mPayloads;
    std::vector<bool> mPings;
    int mLosses = 0;
};

}  // namespace Quorvalin::Framework::Net::Testing
