// PlatformWrap: the scripts' handler, its reset, pause, login and the once-per-process tags.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ServicesFixture.h"
#include "host/services/Platform.h"
#include "host/services/PlatformWrap.h"

namespace Quorvalin::Testing {
namespace {

using Game::SDK::LaunchTag;
using Game::SDK::PlatformWrap;
using nlohmann::json;
using Events = std::vector<std::pair<int, std::string>>;

class PlatformWrapTest : public ServicesTest {
protected:
    void TearDown() override {
        PlatformWrap::Reset();
        ServicesTest::TearDown();
    }
    std::vector<json> RecordsOf(const std::string& aKind) const {
        std::vector<json> out;
        for (auto& record : Records())
            if (record["kind"] == aKind) out.push_back(record);
        return out;
    }
    Events mEvents;
};

TEST_F(PlatformWrapTest, EventsReachTheScriptsUntilResetAndAreOnlyLoggedAfter) {
    Configure({{"switches", {{"ping_sw", 0}}}});
    PlatformWrap::InitSDK("{}", [this](int aCode, std::string aText) { mEvents.emplace_back(aCode, aText); });
    EXPECT_TRUE(PlatformWrap::HasInited);
    bool costLogged = false;
    for (const auto& line : Logged(Engine::LogType::Info))
        costLogged |= line.find("]initSDK cost ") != std::string::npos;
    EXPECT_TRUE(costLogged);

    Platform::tickLoop();
    EXPECT_EQ(mEvents, (Events{{27, R"({"ping_sw":0})"}}));
    EXPECT_TRUE(LoggedEnding(R"(sdk handler [EventType]:27 [Value]:{"ping_sw":0})"));

    PlatformWrap::Reset();
    mEvents.clear();
    Platform::sdkCallBack(2, "late");
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(LoggedEnding("sdk handler [EventType]:2 [Value]:late"));
    Platform::sdkCallBack(5, "v9");
    EXPECT_EQ(Platform::versionInfoString, "v9") << "the host's own handling goes on after a reset";
}

TEST_F(PlatformWrapTest, Code41NeverReachesTheScriptsNorTheirLog) {
    PlatformWrap::InitSDK("{}", [this](int aCode, std::string aText) { mEvents.emplace_back(aCode, aText); });
    Platform::sdkCallBack(41, "doh");
    EXPECT_TRUE(mEvents.empty());
    for (const auto& line : Logged(Engine::LogType::Info)) EXPECT_EQ(line.find("[EventType]:41"), std::string::npos);
}

TEST_F(PlatformWrapTest, PauseReachesTheSdkOnlyAfterInitSdk) {
    PlatformWrap::HasInited = false;
    PlatformWrap::OnPause();
    EXPECT_TRUE(RecordsOf("call").empty());
    PlatformWrap::InitSDK("{}", nullptr);
    PlatformWrap::OnPause();
    bool paused = false;
    for (const auto& record : RecordsOf("call")) paused |= record["entry"] == "onPause";
    EXPECT_TRUE(paused);
}

TEST_F(PlatformWrapTest, LoginPassesNothingOnWhateverTheTexts) {
    Configure({{"account", {{"uid", "u7"}}}});
    PlatformWrap::InitSDK("{}", [this](int aCode, std::string aText) { mEvents.emplace_back(aCode, aText); });
    PlatformWrap::Login("name", "secret");
    PlatformWrap::Login(std::nullopt, std::nullopt);
    Platform::tickLoop();
    EXPECT_EQ(mEvents, (Events{{2, R"({"uid":"u7"})"}, {2, R"({"uid":"u7"})"}}));
    for (const auto& record : RecordsOf("call"))
        if (record["entry"] == "login") {
            EXPECT_EQ(record["args"], json::object());
        }
}

TEST_F(PlatformWrapTest, EachTagIsSentOncePerProcessEvenWhenTheSendFails) {
    PlatformWrap::SendLumioLogOnce("TagA", "first");
    PlatformWrap::SendLumioLogOnce("TagA", "second");
    PlatformWrap::SendLaunchTag(LaunchTag::AssetMgrInitEnd);
    PlatformWrap::SendLaunchTag(LaunchTag::AssetMgrInitEnd);
    const auto sent = RecordsOf("analytics");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["args"], (json{{"eventName", "TagA"}, {"extend", "first"}}));
    EXPECT_EQ(sent[1]["args"], (json{{"eventName", "AssetMgrInitEnd"}, {"extend", ""}}));

    unsetenv("QUORVALIN_SDK_CONFIG");  // the send fails
    PlatformWrap::SendLumioLogOnce("TagB", "");
    EXPECT_EQ(Logged(Engine::LogType::Warning).size(), 1u);
    PlatformWrap::SendLumioLogOnce("TagB", "");
    EXPECT_EQ(Logged(Engine::LogType::Warning).size(), 1u) << "a failed send still counts";
}

}  // namespace
}  // namespace Quorvalin::Testing
