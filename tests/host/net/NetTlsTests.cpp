// The connection's TLS path: the server's chain and name are checked, a client certificate is
// offered when asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "NetFixture.h"
#include "host/net/NetworkMgr.h"

namespace Quorvalin::Framework::Net::Testing {
namespace {

std::string Cert(const std::string& aName) { return std::string(QV_CERTS) + "/" + aName; }

std::string ReadFile(const std::string& aPath) {
    std::ifstream in(aPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NetTlsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The variable holds for the whole process, so TearDown removes it again; otherwise later
        // tests would run with this trust store too.
        setenv("SSL_CERT_FILE", Cert("ca.pem").c_str(), 1);  // the trust store: the test authority alone
    }
    void TearDown() override {
        NetTest::TearDown();
        unsetenv("SSL_CERT_FILE");
    }
};

TEST_F(NetTlsTest, OnlyAValidChainForTheRightNamePassesTheHandshake) {
    struct Case {
        const char* certificate;
        const char* hostName;
        const char* failure;  // null: the handshake passes
    };
    const Case cases[] = {
        {"server", "localhost", nullptr},
        {"server", "127.0.0.1", nullptr},
        {"wrongname", "localhost", "hostname mismatch"},
        {"selfsigned", "localhost", "self-signed certificate"},
        {"server", "127.0.0.2", "IP address mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + " for " + c.hostName);
        // The cases share one fixture, so what the previous one recorded is cleared first.
        mPayloads.clear();
        mLosses = 0;
        LoopbackServer server(false, LoopbackServer::Tls{Cert(std::string(c.certificate) + ".pem"),
                                                         Cert(std::string(c.certificate) + ".key"), ""});
        auto conn = MakeClient();
        conn->InitAuth(c.hostName, {});
        // Sent before there is a connection: the frame has to stay queued and go out only once the
        // handshake has passed.
        conn->Send(Engine::ScriptBuffer(Text("queued before the handshake")), false);
        // Expected to be true even where the handshake fails: the callback reports the TCP
        // connection, and a TLS failure shows up later as a loss.
        ASSERT_TRUE(Connect(*conn, server.Port()));
        auto peer = server.Accept();
        if (c.failure) {
            EXPECT_EQ(peer, nullptr);
            ASSERT_TRUE(RunUntil([&] { return mLosses == 1; }));
            const auto lines = Lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& aLine) {
                return aLine.find("]OnAuth failed: ") != std::string::npos &&
                       aLine.find(c.failure) != std::string::npos;
            })) << testing::PrintToString(lines);
            // The captured log is not cleared between cases. The count stays 1 because each
            // failing case has its own failure text.
            EXPECT_EQ(Logged(std::string("]ConnectLose: ") + c.failure), 1);
        } else {
            ASSERT_NE(peer, nullptr);
            ASSERT_TRUE(RunUntil([&] { return conn->QueuedFrames() == 0; }));
            EXPECT_EQ(peer->ReadFrame().payload, Text("queued before the handshake"));
            peer->Write(ServerFrame(Text("over tls")));
            ASSERT_TRUE(RunUntil([&] { return mPayloads.size() == 1; }));
            EXPECT_EQ(mPayloads[0], Text("over tls"));
            EXPECT_EQ(Logged("]OnConnected tls. remote:127.0.0.1:" + std::to_string(server.Port())), 1);
            // A close by the peer counts as a loss too, so both branches end with mLosses at 1.
            peer->Close();
            ASSERT_TRUE(RunUntil([&] { return mLosses == 1; }));
        }
        conn->Disconnect();
        // Takes this case's connection off the manager before the next case registers its own.
        NetworkMgr::Instance().Remove(*conn);
    }
}

TEST_F(NetTlsTest, AClientCertificateIsOfferedWhenTheServerAsksForOne) {
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        // The third entry, empty in the test above, names the authority for client certificates
        // and makes the server demand one.
        LoopbackServer server(false, LoopbackServer::Tls{Cert("server.pem"), Cert("server.key"), Cert("ca.pem")});
        auto conn = MakeClient();
        // Holds the PEM text itself, certificate first and key second, not file paths. Left empty,
        // it offers nothing, and the server's Accept yields null.
        CertificateCollection mine;
        if (offered) mine = {ReadFile(Cert("client.pem")), ReadFile(Cert("client.key"))};
        conn->InitAuth("localhost", mine);
        ASSERT_TRUE(Connect(*conn, server.Port()));
        auto peer = server.Accept();
        EXPECT_EQ(peer != nullptr, offered);
        conn->Disconnect();
    }
}

}  // namespace
}  // namespace Quorvalin::Framework::Net::Testing
