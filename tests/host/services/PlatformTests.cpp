// Platform over the real SDK library: entries bound by name, texts in UTF-8, text results read and
// handed back, and the path of each SDK event through the host.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ServicesFixture.h"
#include "base/Error.h"
#include "host/services/Platform.h"

namespace Quorvalin::Testing {
namespace {

using nlohmann::json;
using Events = std::vector<std::pair<int, std::string>>;

class PlatformTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Platform::versionInfoString.reset();
    }
    /// A handler that keeps what it receives.
    EngineCallBackDelegate Recorder() {
        return [this](int aCode, std::string aText) { mEvents.emplace_back(aCode, std::move(aText)); };
    }
    Events mEvents;
};

TEST_F(PlatformTest, TextFormsReadTheSdkTextAndNullReadsAsEmpty) {
    Configure({{"deviceInfo", {{"Model", "Test Phone"}}}, {"texts", {{"getUrlParam", "lang=中文"}}}});
    EXPECT_EQ(json::parse(Platform::getDeviceInfoF())["Model"], "Test Phone");
    EXPECT_EQ(Platform::getSuperNoticeF("{}"), "") << "the SDK answers null";
    EXPECT_EQ(Platform::ConvertIntPtrToString(0), "");
    // Non-ASCII texts go to the SDK as UTF-8 and come back unchanged.
    EXPECT_EQ(Platform::compleUrlF("https://例え.jp/ü?x=1"), "https://例え.jp/ü?x=1&lang=中文");
    EXPECT_TRUE(Platform::checkMethodF("getMemoryInfo"));
    EXPECT_FALSE(Platform::checkMethod(std::nullopt)) << "a null text reaches the SDK as a null pointer";
    EXPECT_TRUE(json::parse(Platform::callUniversalFunctionWithBackF("getMemoryInfo", "")).contains("totalMemory"));
    Platform::setMainScreenBrightness("0.25");
    EXPECT_EQ(Platform::getMainScreenBrightness(), "0.25");
}

TEST_F(PlatformTest, OnlyIssuedTextPointersAreReleased) {
    const int64_t text = Platform::getOS();
    ASSERT_NE(text, 0);
    EXPECT_THROW(Platform::freeStr(text + 1), Engine::Error) << "a number the SDK never returned";
    EXPECT_EQ(Platform::ConvertIntPtrToString(text), "linux");
    EXPECT_THROW(Platform::freeStr(text), Engine::Error) << "released twice";
    EXPECT_THROW(Platform::ConvertIntPtrToString(-1), Engine::Error);
    const int64_t other = Platform::getGN();
    EXPECT_NO_THROW(Platform::freeStr(other));
}

TEST_F(PlatformTest, InitSdkReportsTheGraphicsDeviceAndFixesTheTraceIdOnce) {
    Platform::traceID = "chosen-by-script";
    Platform::InitSDK("{}", Recorder());
    EXPECT_EQ(Platform::traceID, "chosen-by-script");

    Platform::traceID.clear();
    Platform::InitSDK("{}", Recorder());
    const std::string first = Platform::traceID;
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos) << first;
    Platform::InitSDK("{}", Recorder());
    EXPECT_EQ(Platform::traceID, first);

    std::vector<std::string> crashKeys;
    for (const auto& record : Records())
        if (record["kind"] == "crash")
            for (const auto& [key, value] : record["args"]["jsonString"].items()) crashKeys.push_back(key);
    ASSERT_EQ(crashKeys.size(), 9u) << "one graphics report per InitSDK";
    EXPECT_EQ(crashKeys[0], "GraphicsDeviceName");
}

TEST_F(PlatformTest, TheTraceDigestIsTheMiddleOfTheMd5InUpperCase) {
    // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72; bytes 4 to 11.
    EXPECT_EQ(Platform::TraceDigest("abc"), "3CD24FB0D6963F7D");
}

TEST_F(PlatformTest, SdkEventsReachTheHandlerInTickLoopAndTheHostActsOnThemAfter) {
    const json version{{"packageVersion", "2.0.0"}};
    Configure({{"versionInfo", version}, {"switches", {{"stay_sw", 1}}}});
    std::optional<std::string> versionSeenByHandler = "unset";
    Platform::InitSDK("{}", [&](int aCode, std::string aText) {
        mEvents.emplace_back(aCode, aText);
        if (aCode == 5) versionSeenByHandler = Platform::versionInfoString;
    });
    Platform::getVersionInfo("{}");
    EXPECT_TRUE(mEvents.empty());
    Platform::tickLoop();
    EXPECT_EQ(mEvents, (Events{{27, R"({"stay_sw":1})"}, {5, version.dump()}}));
    EXPECT_EQ(versionSeenByHandler, std::nullopt) << "the scripts see the version before the host keeps it";
    EXPECT_EQ(Platform::versionInfoString, version.dump());
    EXPECT_TRUE(LoggedText(R"(getswitch{"stay_sw":1})"));
}

TEST_F(PlatformTest, DispatchOfEachCode) {
    struct Case {
        int code;
        const char* text;
        bool forwarded;
        bool keptAsVersion;
        bool keptAsDoh;
    };
    const Case cases[] = {
        {41, "doh-line", false, false, true}, {5, "{\"v\":1}", true, true, false},   {4, "hash", true, false, false},
        {27, "{}", true, false, false},       {98, "landscape", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        mEvents.clear();
        Platform::versionInfoString.reset();
        const auto dohBefore = Platform::PendingDohReports().size();
        Platform::callBack = Recorder();
        Platform::sdkCallBack(c.code, c.text);
        EXPECT_EQ(mEvents, (c.forwarded ? Events{{c.code, c.text}} : Events{}));
        EXPECT_EQ(Platform::versionInfoString.has_value(), c.keptAsVersion);
        EXPECT_EQ(Platform::PendingDohReports().size(), dohBefore + (c.keptAsDoh ? 1 : 0));
    }
    mEvents.clear();
    Platform::sdkCallBack(12, nullptr);
    EXPECT_EQ(mEvents, (Events{{12, ""}})) << "a null text reads as empty";
}

TEST_F(PlatformTest, AThrowingHandlerKeepsTheHostFromThatEventOnly) {
    Platform::callBack = [](int, std::string aText) {
        if (aText == "bad") throw std::runtime_error("handler failed");
    };
    Platform::sdkCallBack(5, "bad");
    EXPECT_FALSE(Platform::versionInfoString.has_value());
    EXPECT_TRUE(LoggedText("---sdkCallBack---Exception =handler failed"));
    Platform::sdkCallBack(5, "good");
    EXPECT_EQ(Platform::versionInfoString, "good");
}

TEST_F(PlatformTest, AnalyticsRecordsGoThroughThePhoneBridge) {
    Platform::sendLumioLog("Stage", "{\"n\":1}");
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"], "analytics");
    EXPECT_EQ(records[0]["args"], (json{{"eventName", "Stage"}, {"extend", "{\"n\":1}"}}));

    unsetenv("QUORVALIN_SDK_CONFIG");  // a machine without the analytics runtime
    Platform::sendLumioLog("Stage", "");
    const auto warnings = Logged(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Exception =no analytics recorder", 0), 0u) << warnings[0];
}

TEST_F(PlatformTest, OnApplicationQuitLogsThenDestroysThePlatform) {
    Platform::OnApplicationQuit();
    EXPECT_TRUE(LoggedText("destoryPlatform"));
    ASSERT_FALSE(Records().empty());
    EXPECT_EQ(Records().back()["entry"], "destroyPlatform");
}

}  // namespace
}  // namespace Quorvalin::Testing
