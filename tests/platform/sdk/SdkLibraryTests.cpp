// The desktop's platform SDK as a program meets it: loaded by name, configured by a file, answering
// through events that tickLoop delivers, and writing its records as JSON lines.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <optional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "platform/sdk/SdkEntries.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Global because the SDK's callback takes no user data through which a test could pass its own
// list. It has no lock, so events must arrive on the thread that reads it.
std::vector<std::pair<int, std::string>> gEvents;

// Copies the text and records a null pointer as "(null)", so that it can be told from an empty
// text.
void Collect(int aCode, const char* aText) { gEvents.emplace_back(aCode, aText ? aText : "(null)"); }

class SdkLibrary : public testing::Test {
protected:
    void SetUp() override {
        mTemp.emplace("sdk-library-");
        mFolder = mTemp->Path();
        // The variable is set before the library is opened, but the file is written later by
        // Configure. Each test must therefore call Configure before its first SDK entry.
        setenv("QUORVALIN_SDK_CONFIG", (mFolder / "sdk.json").c_str(), 1);
        const auto beside = fs::read_symlink("/proc/self/exe").parent_path() / "libduz_azo.so";
        mLibrary = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mLibrary, nullptr) << dlerror();
        gEvents.clear();
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed to open the library, hence the check. The platform
        // goes first, while its configuration variable and folder still exist; as the library
        // isn't unloaded, this call is what separates one test's state from the next.
        if (mLibrary) Entry<decltype(&destroyPlatform)>("destroyPlatform")();
        unsetenv("QUORVALIN_SDK_CONFIG");
        mTemp.reset();
    }

    template <class Fn>
    Fn Entry(const char* aName) {
        // The check names a missing entry in the test's output before the null pointer is called.
        auto entry = reinterpret_cast<Fn>(dlsym(mLibrary, aName));
        EXPECT_NE(entry, nullptr) << aName;
        return entry;
    }
#define ENTRY(name) Entry<decltype(&::name)>(#name)

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next SDK call.
    void Configure(const json& aConfig) { std::ofstream(mFolder / "sdk.json") << aConfig.dump(2); }
    /// The text of an entry's result, released through freeStr; "(null)" for a null pointer.
    std::string Take(char* aText) {
        if (!aText) return "(null)";
        std::string copy = aText;
        ENTRY(freeStr)(aText);
        return copy;
    }
    // A torn or mixed line makes json::parse throw, which fails the test. A missing file gives an
    // empty list.
    std::vector<json> Records() {
        std::vector<json> lines;
        std::ifstream in(mFolder / "records.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    // Returns only what this one tickLoop delivers. Events that arrived earlier are cleared, so a
    // test that cares about them must look at gEvents first.
    std::vector<std::pair<int, std::string>> Tick() {
        gEvents.clear();
        ENTRY(tickLoop)();
        return gEvents;
    }

    fs::path mFolder;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mFolder
    void* mLibrary = nullptr;
};

TEST_F(SdkLibrary, AnswersFromTheConfigurationArriveOnlyInTickLoop) {
    const json version{{"scriptVersion", "1.2.3"}, {"cdn_info", {{"list", json::array()}}}};
    const json switches{{"ping_sw", {{"enable", 1}}}};
    Configure({{"versionInfo", version}, {"switches", switches}, {"recordFile", "records.jsonl"}});

    // The Tick that follows delivers nothing, as no callback is known yet, but it must not lose
    // the request either.
    ENTRY(getVersionInfo)("{}");  // before initSDK: kept until there is a callback
    EXPECT_TRUE(Tick().empty());

    ENTRY(initSDK)("{\"appId\":1}", &Collect);
    EXPECT_TRUE(gEvents.empty()) << "initSDK itself delivers nothing";
    using Events = std::vector<std::pair<int, std::string>>;
    // The early request's answer, code 5, comes before the switches, code 27, that initSDK brings.
    // The texts are compared exactly, which works because json sorts its keys and dump() writes no
    // spaces.
    EXPECT_EQ(Tick(), (Events{{5, version.dump()}, {27, switches.dump()}}));
    EXPECT_TRUE(Tick().empty()) << "each event is delivered once";

    ENTRY(getVersionInfo)("{}");
    EXPECT_EQ(Tick(), (Events{{5, version.dump()}}));
}

TEST_F(SdkLibrary, DeviceInfoIsTheMachineUnderTheConfiguredKeys) {
    Configure({{"deviceInfo", {{"Model", "Test Phone"}, {"CarrierName", "Carrier"}}}});
    const auto info = json::parse(Take(ENTRY(getDeviceInfo)()));
    utsname system{};
    uname(&system);
    EXPECT_EQ(info["Model"], "Test Phone");
    EXPECT_EQ(info["CarrierName"], "Carrier");
    EXPECT_EQ(info["LibraryArch"], system.machine);
    // These keys must be there without being configured. None of them was read with [] above,
    // which would have inserted a missing key as null and made contains true.
    for (const char* key : {"Network", "SystemVersion", "AppVersion", "PackageName", "DeviceType"})
        EXPECT_TRUE(info.contains(key)) << key;
}

TEST_F(SdkLibrary, RequestsWithoutAnAnswerSaySoAndConfiguredOnesAnswer) {
    // The answer's text is given as an object and must arrive as compact JSON, {"servers":[1,2]},
    // under the configured code 3.
    Configure({{"answers", {{"getServerList", {{"code", 3}, {"text", {{"servers", {1, 2}}}}}}}},
               {"functions", {{"getBattery", "87"}}}});
    ENTRY(initSDK)("{}", &Collect);
    ENTRY(login)();
    ENTRY(getServerList)("{}");
    ENTRY(getNotice)("{}");  // nothing configured: no event at all
    const auto events = Tick();
    // Three calls give two events, in the order of the calls: the failed login and the server
    // list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, 2);
    EXPECT_TRUE(json::parse(events[0].second).contains("error")) << "no account: the login says it failed";
    EXPECT_EQ(ENTRY(isLogined)(), 0);
    EXPECT_EQ(events[1], (std::pair<int, std::string>{3, R"({"servers":[1,2]})"}));

    EXPECT_EQ(ENTRY(checkMethod)("getBattery"), 1);
    EXPECT_EQ(ENTRY(checkMethod)("noSuchFunction"), 0);
    EXPECT_EQ(Take(ENTRY(callUniversalFunctionWithBack)("getBattery", "")), "87");
    EXPECT_EQ(Take(ENTRY(callUniversalFunctionWithBack)("noSuchFunction", "")), "(null)");
    // Answered although the configuration doesn't name it, unlike getBattery.
    EXPECT_TRUE(json::parse(Take(ENTRY(callUniversalFunctionWithBack)("getMemoryInfo", ""))).contains("appMemory"));
    EXPECT_EQ(Take(ENTRY(getSuperNotice)("{}")), "(null)");

    ENTRY(setMainScreenBrightness)("0.4");
    char* brightness = ENTRY(getMainScreenBrightness)();
    EXPECT_STREQ(brightness, "0.4");
    std::free(brightness);  // this buffer belongs to the system allocator
}

TEST_F(SdkLibrary, AConfiguredAccountLogsInAndOut) {
    Configure({{"account", {{"uid", "u1"}}}});
    ENTRY(initSDK)("{}", &Collect);
    ENTRY(login)();
    // The login state changes at once, while both events wait for the Tick below and arrive there
    // in order.
    EXPECT_EQ(ENTRY(isLogined)(), 1);
    ENTRY(logout)();
    EXPECT_EQ(ENTRY(isLogined)(), 0);
    using Events = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(Tick(), (Events{{2, R"({"uid":"u1"})"}, {8, "{}"}}));
}

// Six threads write 100 records of each of three kinds, 1800 lines in all, without a call to
// initSDK.
TEST_F(SdkLibrary, LogTrackingAndCrashCallsBecomeWholeJsonLinesFromAnyThread) {
    Configure({{"recordFile", "records.jsonl"}});
    constexpr int kThreads = 6;
    constexpr int kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            const std::string padding(300, 'x');  // long lines tear first
            for (int i = 0; i < kEach; ++i) {
                ENTRY(sendLog)(json{{"thread", t}, {"i", i}, {"pad", padding}}.dump().c_str());
                // Text that isn't JSON must be kept as a plain string, whereas the log's text
                // above is stored as a parsed object, which is why its "thread" can be read as a
                // number below.
                ENTRY(sendTracking)("click", "not json");
                ENTRY(addCrashInfo)(R"({"GraphicsDeviceName":"none"})");
            }
        });
    // Records must not be read before every writer has finished.
    for (auto& thread : threads) thread.join();

    std::map<std::string, int> kinds;
    std::map<int, int> logsByThread;
    for (const auto& record : Records()) {
        ++kinds[record["kind"]];
        EXPECT_TRUE(record.contains("time"));
        if (record["kind"] == "log") ++logsByThread[record["args"]["jsonString"]["thread"].get<int>()];
        if (record["kind"] == "tracking") {
            EXPECT_EQ(record["args"]["extend"], "not json");
        }
    }
    EXPECT_EQ(kinds["log"], kThreads * kEach);
    EXPECT_EQ(kinds["tracking"], kThreads * kEach);
    EXPECT_EQ(kinds["crash"], kThreads * kEach);
    // The total of 600 alone could hide a lost line of one thread behind a doubled one of another.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(logsByThread[t], kEach);
}

TEST_F(SdkLibrary, TheDownloaderAndProberRefuseForeignHandlesAndUnusableArguments) {
    Configure(json::object());
    void* dl = ENTRY(make_simple_dl)();
    ASSERT_NE(dl, nullptr);
    EXPECT_EQ(ENTRY(dl_start)(dl), 1) << "no CDN to download from";
    EXPECT_EQ(ENTRY(dl_add_cdn_prefix)(dl, "", 100, 1, 0), -1);
    EXPECT_EQ(ENTRY(dl_add_cdn_prefix)(dl, "http://127.0.0.1:9/", 100, 1, 0), 0);
    // The address of a local variable was never handed out as a handle, so it must be refused here
    // and by dl_ping below.
    int foreign = 0;
    EXPECT_EQ(ENTRY(dl_add_cdn_prefix)(&foreign, "http://127.0.0.1:9/", 100, 1, 0), -1) << "a foreign handle";
    ENTRY(dl_set_downloading)(dl, 0);
    EXPECT_EQ(ENTRY(dl_get_downloading)(dl), 0);
    // Static because a lambda converts to the C callback type only if it captures nothing.
    static int calls = 0;
    auto done = [](void*, const char*, int, const char*) { ++calls; };
    EXPECT_EQ(ENTRY(dl_exec_request)(dl, "a.bin", "", "/tmp/a.bin", nullptr, done, "", 1, 3), 1) << "no temporary file";
    // The two paths differ as text but name the same file, so comparing the strings as given
    // wouldn't catch it.
    EXPECT_EQ(ENTRY(dl_exec_request)(dl, "a.bin", "/tmp/a.bin", "/tmp/./a.bin", nullptr, done, "", 1, 3), 2)
        << "the temporary file is the final one";
    EXPECT_EQ(calls, 0) << "a refused request is never completed";
    // Also shows that the refused requests above left nothing in the queue.
    EXPECT_EQ(ENTRY(dl_mod_request_prio)(dl, "a.bin", 2), 1) << "no such request";
    ENTRY(dl_destroy)(dl);
    EXPECT_EQ(ENTRY(dl_add_cdn_prefix)(dl, "http://127.0.0.1:9/", 100, 1, 0), -1) << "a destroyed handle";
    EXPECT_EQ(ENTRY(dl_start)(dl), 1);

    void* ping = ENTRY(make_simple_ping)();
    // Port 0 is refused, so the prober still has no target and the dl_ping that follows returns
    // -1.
    EXPECT_EQ(ENTRY(dl_add_target)(ping, "127.0.0.1", 0), 0);
    EXPECT_EQ(ENTRY(dl_ping)(ping, 10, 999), -1) << "no target";
    EXPECT_EQ(ENTRY(dl_ping)(&foreign, 10, 999), -1);
    EXPECT_EQ(ENTRY(dl_get_report)(ping, "127.0.0.1"), nullptr);
}

}  // namespace
