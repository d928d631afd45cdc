// The game-server connection against real servers on loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>

#include "NetFixture.h"
#include "host/net/FrameCodec.h"
#include "host/net/NetworkMgr.h"

namespace Quorvalin::Framework::Net::Testing {
namespace {

using Status = NetConnection::EStatus;

int StatusOf(Status aStatus) { return static_cast<int>(aStatus); }

// Bytes that count up from aStart and wrap after 255, so a lost, doubled or shifted byte changes
// the content and not just the length.
Bytes Counting(size_t aCount, uint8_t aStart = 0) {
    Bytes bytes(aCount);
    std::iota(bytes.begin(), bytes.end(), aStart);
    return bytes;
}

// Adds a server, a client and the server's end of their connection to the network fixture. The
// members are destroyed from last to first, so the peer goes before the server whose io_context
// its socket uses.
class NetConnectionTest : public NetTest {
protected:
    /// A connected client and the server's end of it.
    void Open(bool aIpv6 = false) {
        // Tests call Open repeatedly. The old peer has to go first, because its socket belongs to
        // the io_context of the server replaced on the next line.
        mPeer.reset();
        mServer = std::make_unique<LoopbackServer>(aIpv6);
        mConn = MakeClient(aIpv6);
        // Connecting before Accept works because the system completes the connection while it
        // waits in the server's backlog.
        ASSERT_TRUE(Connect(*mConn, mServer->Port(), aIpv6 ? "::1" : "127.0.0.1"));
        mPeer = mServer->Accept();
    }
    // Waits for at least aCount payloads, so surplus ones do not show here. Tests that need an
    // exact number compare the size afterwards.
    bool Received(size_t aCount) {
        return RunUntil([&] { return mPayloads.size() >= aCount; });
    }

    std::unique_ptr<LoopbackServer> mServer;
    std::shared_ptr<NetConnection> mConn;
    std::unique_ptr<Peer> mPeer;
};

// Both rounds use the same client object, so the second one shows that a reconnect starts the
// digest rule afresh: the first frame carries the flag and the digest, the second has flags 0.
TEST_F(NetConnectionTest, TheFirstDataFrameAfterEachConnectCarriesTheDigestAndTheCallersBytesStay) {
    Open();
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Connected));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Bytes first = Text("first frame");
        Engine::ScriptBuffer script(first);
        mConn->Send(script, false);
        mConn->Send(Engine::ScriptBuffer(Text("second")), true);
        // Sending must leave the caller's buffer as it was, since a script may go on using it.
        EXPECT_EQ(script.Bytes(), first);

        const auto a = mPeer->ReadFrame();
        EXPECT_EQ(a.flags, FrameCodec::FlagDigest);
        ASSERT_TRUE(a.digest);
        EXPECT_EQ(*a.digest, ExpectedDigest(first));
        EXPECT_EQ(a.payload, first);
        const auto b = mPeer->ReadFrame();
        EXPECT_EQ(b.flags, 0);
        EXPECT_EQ(b.payload, Text("second"));

        mConn->Disconnect();
        // Waits until the old connection has ended on the server's side before the client connects
        // again.
        EXPECT_TRUE(mPeer->ClosedByClient());
        ASSERT_TRUE(Connect(*mConn, mServer->Port()));
        mPeer = mServer->Accept();
    }
    EXPECT_EQ(mConn->HostAddr(), "127.0.0.1:" + std::to_string(mServer->Port()));
    EXPECT_TRUE(mConn->LocalEndPoint()->starts_with("127.0.0.1:"));
    EXPECT_EQ(NetworkMgr::Instance().LocalIP(), "127.0.0.1");
    // Three connects: one in Open and one at the end of each of the two rounds.
    EXPECT_EQ(Logged("]connect server, host:127.0.0.1, port:" + std::to_string(mServer->Port())), 3);
    EXPECT_EQ(Logged("]OnConnected remote:127.0.0.1:" + std::to_string(mServer->Port()) + " client:127.0.0.1:"), 3);
}

TEST_F(NetConnectionTest, FramesArriveWholeAndInOrderHoweverTheStreamIsCut) {
    Open();
    const Bytes big = Counting(10 * 1024 * 1024, 3);
    Bytes many;
    std::vector<Bytes> manyPayloads;
    // Lengths run from 0 to 49 and start again, so 60 of the 3000 frames are empty. With 5 header
    // bytes each this makes 15000 + 60 * 1225 = 88500 bytes in a single write, and the client's
    // reads may cut it anywhere.
    for (int i = 0; i < 3000; ++i) {
        manyPayloads.push_back(Counting(static_cast<size_t>(i % 50), static_cast<uint8_t>(i)));
        const Bytes frame = ServerFrame(manyPayloads.back());
        many.insert(many.end(), frame.begin(), frame.end());
    }
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<Bytes> expected;
    };
    // The high four bits of the flags carry the seed, so 7 << 4 stands for seed 7 and 15 << 4 for
    // the largest. Seed 0 means an unscrambled frame.
    const Case cases[] = {
        {"a byte at a time", [&] { mPeer->Trickle(ServerFrame(Text("trickled"))); }, {Text("trickled")}},
        {"thousands in one write", [&] { mPeer->Write(many); }, manyPayloads},
        {"10 MB", [&] { mPeer->Write(ServerFrame(big)); }, {big}},
        {"compressed", [&] { mPeer->Write(ServerFrame(Compress(big), FrameCodec::FlagCompressed)); }, {big}},
        {"scrambled", [&] { mPeer->Write(ServerFrame(Xor(Text("secret"), SeedKey(7)), 7 << 4)); }, {Text("secret")}},
        {"scrambled and compressed",
         [&] {
             // Compressed first and scrambled second, so the client has to undo the scrambling
             // before it inflates.
             mPeer->Write(
                 ServerFrame(Xor(Compress(Counting(5000)), SeedKey(15)), (15 << 4) | FrameCodec::FlagCompressed));
         },
         {Counting(5000)}},
        {"empty", [&] { mPeer->Write(ServerFrame({})); }, {Bytes{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPayloads.clear();
        c.send();
        ASSERT_TRUE(Received(c.expected.size()));
        // A few more frames give surplus payloads the chance to turn up before the sizes are
        // compared.
        Pump(3);
        EXPECT_EQ(mPayloads.size(), c.expected.size());
        EXPECT_TRUE(mPayloads == c.expected);
    }
    // The incoming buffer has to hold a whole frame, here 10485760 bytes and the 5 of the header,
    // and it keeps that capacity after the smaller frames that follow.
    EXPECT_GE(mConn->IncomingCapacity(), 10 * 1024 * 1024 + 5);
    EXPECT_EQ(mLosses, 0);
}

// The frame takes 4995 + 5 = 5000 bytes. Three steps hold 4800, which is too little, so the
// capacity ends at 4 * 1600 = 6400.
TEST_F(NetConnectionTest, TheIncomingBufferGrowsInStepsOf1600) {
    Open();
    mPeer->Write(ServerFrame(Counting(4995)));
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(mConn->IncomingCapacity(), 6400);
}

TEST_F(NetConnectionTest, PingsAndPongsConsumeFiveBytesAndTimeTheOldestPing) {
    Open();
    // If the 9 were taken as a length, the pong and the start of the next frame would be swallowed
    // as payload. Two entries in mPings and the payload that follows show that just five bytes are
    // consumed.
    mPeer->Write(Bytes{0, 0, 0, 9, 0x02, 0, 0, 0, 0, 0x04});  // a ping whose length field is not 0
    mPeer->Write(ServerFrame(Text("after")));
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(mPings, (std::vector<bool>{true, false}));
    // A pong without an earlier ping has no start time to measure from, so the value stays at -1.
    EXPECT_EQ(mConn->PingValue(), -1) << "no ping was sent";

    mConn->Ping();
    // The test moves the clock by hand: 20 ms pass between the two pings and 20 ms more before the
    // answer. Measured from the first ping this gives 40, from the second it would give 20.
    mNow = mNow + 0.020;
    mConn->Ping();  // does not move the start
    mConn->Pong();
    // Three bare headers of five bytes, with flags 2, 2 and 4 for ping, ping and pong.
    EXPECT_EQ(mPeer->Read(15), (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4}));
    mNow = mNow + 0.020;
    mPeer->Write(Bytes{0, 0, 0, 0, 0x04});
    // A step of 0 keeps the clock still while frames run, so that waiting does not add to the
    // measured time.
    ASSERT_TRUE(RunUntil([&] { return mPings.size() == 3; }, 0));
    EXPECT_NEAR(mConn->PingValue(), 40, 0.01);
}

TEST_F(NetConnectionTest, TheServersFirstScrambledFrameScramblesEveryLaterSendAlsoAfterReconnects) {
    Open();
    mConn->Send(Engine::ScriptBuffer(Text("plain")), false);
    EXPECT_EQ(mPeer->ReadFrame().flags, FrameCodec::FlagDigest);
    // 0x32 >> 4 is seed 3. The header has no payload, so the seed alone has to switch the client
    // over.
    mPeer->Write(Bytes{0, 0, 0, 0, 0x32});  // a pong with a seed: enough to latch
    // The client must have handled the header before the next send, or that frame could still go
    // out unscrambled.
    ASSERT_TRUE(RunUntil([&] { return !mPings.empty(); }));

    // The server follows the client's send generator with its own copy.
    LcgRandom serverSide;
    for (int round = 0; round < 2; ++round) {
        for (const char* text : {"one", "two, somewhat longer"}) {
            mConn->Send(Engine::ScriptBuffer(Text(text)), false);
            const auto frame = mPeer->ReadFrame();
            const int seed = frame.flags >> 4;
            // The remainder is 0 to 14, and adding 1 gives seeds 1 to 15. That fits four bits and
            // leaves out 0, which would mean no scrambling.
            const int expected = static_cast<int>(serverSide.Next() % 15) + 1;
            // Making the key sets the client's generator to the seed and steps it once. The copy
            // has to do the same, since the next seed is drawn from that state.
            serverSide.SetSeed(static_cast<uint64_t>(expected));
            serverSide.Next();
            EXPECT_EQ(seed, expected);
            // In the first round the digest already went out with the plain frame, so just the
            // first frame after the reconnect has one.
            if (frame.digest) {
                EXPECT_EQ(*frame.digest, ExpectedDigest(frame.payload)) << "over the scrambled bytes";
            }
            EXPECT_EQ(Xor(frame.payload, SeedKey(seed)), Text(text));
        }
        mConn->Disconnect();
        ASSERT_TRUE(Connect(*mConn, mServer->Port()));
        mPeer = mServer->Accept();
    }
}

// Reading and sending can both run into the broken connection. However they race, there must be
// one log line and one notice.
TEST_F(NetConnectionTest, ALossIsNoticedOnceFromEitherDirection) {
    struct Case {
        const char* name;
        std::function<void(Peer&)> cut;
        const char* reason;
    };
    const Case cases[] = {
        {"the server closes", [](Peer& aPeer) { aPeer.Close(); }, "]ConnectLose: read failed: "},
        {"a reset in mid-frame",
         [](Peer& aPeer) {
             aPeer.Write(ServerFrame(Text("whole")));
             Bytes half = ServerFrame(Counting(1000));
             // 600 of the 1005 bytes of the frame, so the header promises a payload that stays
             // incomplete.
             half.resize(600);
             aPeer.Write(half);
             // Gives the client time to take in the bytes, because a reset may discard data that
             // has not been read yet.
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             aPeer.Reset();
         },
         "]ConnectLose: read failed: "},  // the reset's text, or none where the system reports a close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPayloads.clear();
        mLosses = 0;
        Open();
        // The log goes on across the cases, so the new line is counted against this number.
        const int lines = Logged("]ConnectLose: ");
        c.cut(*mPeer);
        // Both loops find out: the sender from the frames that keep going out.
        ASSERT_TRUE(RunUntil([&] {
            // Each pass sends another frame, which gives the sending side something to fail on as
            // well.
            mConn->Send(Engine::ScriptBuffer(Text("more")), false);
            return mConn->Status() == StatusOf(Status::Disconnected);
        }));
        EXPECT_EQ(mLosses, 0) << "the notice waits 0.01 s of frame time";
        // Steps of 0.011 s take the frame time past the 0.01 s the notice waits for.
        ASSERT_TRUE(RunUntil([&] { return mLosses == 1; }, 0.011));
        Pump(5);
        EXPECT_EQ(mLosses, 1);
        EXPECT_EQ(Logged("]ConnectLose: "), lines + 1);
        // Searched from the end, so that the second case finds its own line and not the one from
        // the first.
        const auto lose = Lines();
        const auto line = std::find_if(lose.rbegin(), lose.rend(), [](const std::string& aLine) {
            return aLine.find("]ConnectLose: ") != std::string::npos;
        });
        ASSERT_NE(line, lose.rend());
        // Whichever loop finds out first names the loss.
        EXPECT_TRUE(line->find(c.reason) != std::string::npos ||
                    line->find("]ConnectLose: packet send failed:") != std::string::npos)
            << *line;
        // The whole frame may have arrived or been lost to the reset, so 0 and 1 payloads are both
        // accepted.
        EXPECT_LE(mPayloads.size(), 1u) << "no part of a cut frame is handed on";
        mConn->Disconnect();
    }
}

// The limit is 64 MiB, 67108864 bytes. 0x80000000 is negative as a signed 32-bit length, and
// 0x04000001 is 67108865, one byte too long.
TEST_F(NetConnectionTest, BadFramesEndTheConnectionWithoutAllocatingTheirLength) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // One zero byte more than the limit. It shrinks to a small stream, so its header passes the
    // length check and the inflation has to stop it.
    Bytes bomb = Compress(Bytes(static_cast<size_t>(FrameCodec::MaxFrameLength) + 1, 0));
    const Case cases[] = {
        {"negative length", {0x80, 0, 0, 0, 0}, "check buffer failed: frame length -2147483648"},
        {"over the limit", {0x04, 0, 0, 1, 0}, "check buffer failed: frame length 67108865"},
        {"not deflate", ServerFrame({0x78, 0x9C, 0xFF, 0xFF}, FrameCodec::FlagCompressed), "check buffer failed: "},
        {"inflates past the limit", ServerFrame(bomb, FrameCodec::FlagCompressed),
         "check buffer failed: payload inflates past 67108864"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLosses = 0;
        Open();
        // The third case looks for a text that begins every reason in the list, so the difference
        // is checked and not the total.
        const int before = Logged(c.reason);
        mPeer->Write(ServerFrame(Text("good")));
        mPeer->Write(c.bytes);
        ASSERT_TRUE(RunUntil([&] { return mLosses == 1; }));
        EXPECT_EQ(Logged(c.reason), before + 1);
        // Bounded by the bytes really sent plus one growth step. A buffer sized by the announced
        // length would be far larger in the over-limit case.
        EXPECT_LE(mConn->IncomingCapacity(), static_cast<int>(bomb.size()) + 1600);
        // A complete frame ahead of the bad one is still handed on.
        EXPECT_EQ(mPayloads.back(), Text("good"));
        mConn->Disconnect();
    }
}

TEST_F(NetConnectionTest, CancelledFramesAreNeverSentAndOldHandlesCancelNothing) {
    mServer = std::make_unique<LoopbackServer>();
    mConn = MakeClient();
    // Queued while disconnected: written after the connect, in order, the cancelled one left out.
    auto a = mConn->Send(Engine::ScriptBuffer(Text("a")), false);
    auto b = mConn->Send(Engine::ScriptBuffer(Text("b")), false);
    auto c = mConn->Send(Engine::ScriptBuffer(Text("c")), false);
    ASSERT_TRUE(a && b && c);
    // Cancelling takes the frame out while it is still queued, so the server sees a, c and d and
    // no gap.
    mConn->RecycleBuffer(*b);
    EXPECT_FALSE(b->Valid());
    auto d = mConn->Send(Engine::ScriptBuffer(Text("d")), false);  // may reuse b's storage
    mConn->RecycleBuffer(*b);                                      // a second return does nothing
    ASSERT_TRUE(Connect(*mConn, mServer->Port()));
    mPeer = mServer->Accept();
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("a"));
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("c"));
    // Had the second return of b reached the reused storage, d would have been cancelled and would
    // be missing here.
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("d"));

    // Handles of written frames name nothing any more.
    ASSERT_TRUE(RunUntil([&] { return !a->Valid() && !d->Valid(); }));
    auto e = mConn->Send(Engine::ScriptBuffer(Text("e")), false);
    // Old handles are returned while e may still be queued. Both e and the later f must arrive all
    // the same.
    mConn->RecycleBuffer(*a);
    mConn->RecycleBuffer(*d);
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("e"));
    mConn->Send(Engine::ScriptBuffer(Text("f")), false);
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("f"));

    // A buffer without bytes gives no handle, just a log line.
    EXPECT_EQ(mConn->Send(Engine::ScriptBuffer(), false), nullptr);
    EXPECT_EQ(Logged("]invalid payload"), 1);
}

TEST_F(NetConnectionTest, DisconnectAndClearSendQueueDropQueuedFramesAndPackets) {
    mServer = std::make_unique<LoopbackServer>();
    mConn = MakeClient();
    mConn->Send(Engine::ScriptBuffer(Text("dropped")), false);
    mConn->ClearSendQueue();
    EXPECT_EQ(mConn->QueuedFrames(), 0u);
    EXPECT_EQ(Logged("]ClearSendQueue. has 1 in queue"), 1);
    ASSERT_TRUE(Connect(*mConn, mServer->Port()));
    mPeer = mServer->Accept();
    mConn->Send(Engine::ScriptBuffer(Text("kept")), false);
    // The first frame the server sees is this one, so the cleared one was not held back for the
    // new connection.
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("kept"));

    mPeer->Write(ServerFrame(Text("never handed on")));
    // WaitFor lets time pass without running frames. The packet is therefore received but not yet
    // handed on when Disconnect drops it.
    ASSERT_TRUE(WaitFor([&] { return mConn->ReceivedPackets() == 1; }));
    mConn->Disconnect();
    // Runs frames after the disconnect, so that a packet left in the queue would show up as a
    // payload.
    Pump(3);
    EXPECT_TRUE(mPayloads.empty());
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Disconnected));
    EXPECT_EQ(mLosses, 0) << "Disconnect gives no notice";
    EXPECT_TRUE(mPeer->ClosedByClient());
}

TEST_F(NetConnectionTest, AtMostThePerFrameLimitIsHandedOnEachFrame) {
    mServer = std::make_unique<LoopbackServer>();
    mConn = MakeClient(false, 1000);
    ASSERT_TRUE(Connect(*mConn, mServer->Port()));
    mPeer = mServer->Accept();
    Bytes all;
    for (int i = 0; i < 2500; ++i) {
        const Bytes frame = ServerFrame({static_cast<uint8_t>(i)});
        all.insert(all.end(), frame.begin(), frame.end());
    }
    mPeer->Write(all);
    // All 2500 packets are in the queue before the first frame runs; otherwise the counts per
    // frame would depend on the network's timing.
    ASSERT_TRUE(WaitFor([&] { return mConn->ReceivedPackets() == 2500; }));
    std::vector<size_t> seen;
    for (int i = 0; i < 4; ++i) {
        Pump(1);
        seen.push_back(mPayloads.size());
    }
    // The limit of 1000 gives 1000, then 2000, then the remaining 500, and the fourth frame adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<size_t>{1000, 2000, 2500, 2500}));
}

TEST_F(NetConnectionTest, ConnectRefusalsAndFailures) {
    mConn = MakeClient(false, 1000, 300);
    int refusedPort = 0;
    {
        // The inner scope closes the listener, which leaves a port number that nobody listens on.
        LoopbackServer gone;
        refusedPort = gone.Port();
    }
    EXPECT_FALSE(Connect(*mConn, refusedPort));
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Disconnected));
    EXPECT_EQ(Logged("]Connection refused"), 1);

    LoopbackServer full(false, std::nullopt, 0);
    // With a backlog of 0 the held connection fills the queue, so the client's attempt gets no
    // answer and ends by its timeout instead of a refusal.
    full.HoldBacklog();
    EXPECT_FALSE(Connect(*mConn, full.Port()));
    EXPECT_EQ(Logged("]ConnectAsync failed"), 1);

    // Names under invalid are reserved and do not resolve, so this fails before there is an
    // address to connect to.
    EXPECT_FALSE(Connect(*mConn, 1, "name.invalid"));
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Disconnected));

    LoopbackServer server;
    ASSERT_TRUE(Connect(*mConn, server.Port(), "localhost"));
    bool refused = true;
    // A second ConnectTo on a connected client is turned away and logged, and the existing
    // connection stays as it is.
    mConn->ConnectTo("127.0.0.1", server.Port(), [&](bool aResult) { refused = !aResult; });
    EXPECT_TRUE(refused);
    EXPECT_EQ(Logged("]Current connection is not disconnected, current mStatus is Connected"), 1);
    // Failed and refused attempts are reported through the callback or the log and do not count as
    // losses.
    EXPECT_EQ(mLosses, 0);
}

TEST_F(NetConnectionTest, IPv6ConnectionsCarryFramesBothWays) {
    Open(true);
    mConn->Send(Engine::ScriptBuffer(Text("over six")), false);
    EXPECT_EQ(mPeer->ReadFrame().payload, Text("over six"));
    mPeer->Write(ServerFrame(Text("back")));
    ASSERT_TRUE(Received(1));
    EXPECT_TRUE(mConn->LocalEndPoint()->starts_with("::1:"));

    // The short timeout keeps this quick should the attempt go unanswered.
    auto v6 = MakeClient(true, 1000, 500);
    LoopbackServer v4only;
    EXPECT_FALSE(Connect(*v6, v4only.Port(), "127.0.0.1")) << "an IPv6 client reaches no IPv4 address";
}

TEST_F(NetConnectionTest, DisconnectDuringAConnectEndsItAtOnce) {
    LoopbackServer full(false, std::nullopt, 0);
    full.HoldBacklog();
    // The timeout is far longer than the five seconds checked below, so the quick end has to come
    // from Shutdown.
    mConn = MakeClient(false, 1000, 60000);
    // The result starts as true, so the false expected later can come from nowhere but the
    // callback.
    bool done = false, result = true;
    mConn->ConnectTo("127.0.0.1", full.Port(), [&](bool aResult) { done = true, result = aResult; });
    Pump(2);
    // The full backlog keeps the attempt open, which makes sure that Shutdown meets it halfway.
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Connecting));
    const auto start = std::chrono::steady_clock::now();
    NetworkMgr::Instance().Shutdown();  // what a quit does
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_FALSE(result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(mConn->Status(), StatusOf(Status::Disconnected));
    EXPECT_EQ(NetworkMgr::Instance().GetDefaultConnection(), nullptr);
}

// Even rounds end with Disconnect, which gives no notice, and odd ones with a close by the server,
// which counts as a loss. Of 200 rounds 100 are odd, hence the 100 losses at the end.
TEST_F(NetConnectionTest, TwoHundredConnectAndDropCyclesLoseNothing) {
    mServer = std::make_unique<LoopbackServer>();
    mConn = MakeClient();
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        mPayloads.clear();
        ASSERT_TRUE(Connect(*mConn, mServer->Port()));
        mPeer = mServer->Accept();
        mConn->Send(Engine::ScriptBuffer(Bytes{static_cast<uint8_t>(i), 1}), false);
        mPeer->Write(ServerFrame({static_cast<uint8_t>(i)}));
        ASSERT_EQ(mPeer->ReadFrame().payload, (Bytes{static_cast<uint8_t>(i), 1}));
        ASSERT_TRUE(Received(1));
        ASSERT_EQ(mPayloads[0], Bytes{static_cast<uint8_t>(i)});
        if (i % 2) {
            mPeer->Close();  // a loss; the next ConnectTo closes the old socket
            // A step of 0 adds no frame time, so the notice may still be waiting when the next
            // round connects. The final count shows that a reconnect does not drop it.
            ASSERT_TRUE(RunUntil([&] { return mConn->Status() == StatusOf(Status::Disconnected); }, 0));
        } else {
            mConn->Disconnect();
        }
    }
    EXPECT_TRUE(RunUntil([&] { return mLosses == 100; }));
    // Further frames would reveal a notice given twice.
    Pump(3);
    EXPECT_EQ(mLosses, 100);
}

// A loss changes the status but keeps the socket. Both ways of ending the connection have to
// release it even though the status is already Disconnected.
TEST_F(NetConnectionTest, DisconnectAndShutdownReleaseTheSocketOfALostConnection) {
    for (const bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown ? "Shutdown" : "Disconnect");
        Open();
        mPeer->Close();
        ASSERT_TRUE(RunUntil([&] { return mConn->Status() == StatusOf(Status::Disconnected); }, 0));
        EXPECT_TRUE(mConn->LocalEndPoint()) << "a lost connection keeps its socket until asked";
        shutdown ? mConn->Shutdown() : mConn->Disconnect();
        EXPECT_FALSE(mConn->LocalEndPoint());
        EXPECT_FALSE(mConn->CheckIsConnecting());
    }
}

TEST_F(NetConnectionTest, CheckIsConnectingLooksForAnUnreadByte) {
    mServer = std::make_unique<LoopbackServer>();
    mConn = MakeClient();
    EXPECT_FALSE(mConn->CheckIsConnecting()) << "no socket";
    ASSERT_TRUE(Connect(*mConn, mServer->Port()));
    mPeer = mServer->Accept();
    EXPECT_FALSE(mConn->CheckIsConnecting()) << "nothing waits";
    // A bad frame ends the reading; the socket stays open, so later bytes wait unread.
    mPeer->Write({0x80, 0, 0, 0, 0});
    // The loss shows that the client has stopped reading; before that it could have consumed the
    // three bytes itself.
    ASSERT_TRUE(RunUntil([&] { return mLosses == 1; }));
    mPeer->Write({1, 2, 3});
    // The bytes need a moment to reach the client's socket, so the check is repeated until it
    // succeeds.
    EXPECT_TRUE(WaitFor([&] { return mConn->CheckIsConnecting(); }));
    mConn->Disconnect();
    EXPECT_FALSE(mConn->CheckIsConnecting());
}

}  // namespace
}  // namespace Quorvalin::Framework::Net::Testing
