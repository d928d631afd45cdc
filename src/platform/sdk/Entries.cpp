// The platform SDK entries of the desktop: answers come from the configuration and from the
// machine; log, tracking and crash calls become records; requests become the events that the
// configuration gives them, delivered by tickLoop. What has no meaning off a phone says so in its
// answer instead of pretending to succeed.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/MachineFacts.h"
#include "platform/sdk/SdkEntries.h"
#include "platform/sdk/SdkService.h"
#include "platform/sdk/UdpProber.h"

using DesktopSdk::Arg;
using DesktopSdk::Duplicate;
using DesktopSdk::SdkService;
using nlohmann::json;

namespace {

// Every entry below goes through this one service, so login state, brightness, the client value
// and the queued events are shared by all of them.
SdkService& Sdk() { return SdkService::Get(); }

/// The configured answer of a text entry ("texts" member `aEntry`), or `aFallback`.
char* TextAnswer(const char* aEntry, const std::string& aFallback = "") {
    // The text is copied because the caller keeps it after the configuration is let go; it goes
    // back through freeStr.
    return Duplicate(Sdk().Config()->Text("texts", aEntry, aFallback));
}

/// A request that has an answer only when the configuration gives one.
void ConfiguredRequest(const char* aEntry, const char* aJson) {
    // The result of Request is ignored on purpose: with no configured answer no event follows, and
    // a caller that waits for one gets nothing.
    Sdk().Request(aEntry, {{"jsonString", Arg(aJson, true)}});
}

/// A request that the desktop always answers: the configured answer, or `aCode` with `aText`.
void AnsweredRequest(const char* aEntry, json aArgs, int aCode, const std::string& aText) {
    // Request tells whether the configuration supplied the answer. Only when it did not is the
    // fallback queued, so the caller never gets both. Either way the answer comes later, from
    // tickLoop, and not during this call.
    if (!Sdk().Request(aEntry, std::move(aArgs))) Sdk().Queue(aCode, aText);
}

// Builds the text through the JSON library so that quotes in aWhat are escaped. "sharing" gives
// {"error":"sharing is not available on this platform"}.
std::string Unavailable(const std::string& aWhat) {
    return json{{"error", aWhat + " is not available on this platform"}}.dump();
}

// Picks the joining character by whether the URL already has a query: "page" with "b=2" gives
// "page?b=2", and "page?a=1" gives "page?a=1&b=2". An empty query leaves the URL as it is, with no
// dangling "?".
std::string WithQuery(const std::string& aUrl, const std::string& aQuery) {
    if (aQuery.empty()) return aUrl;
    return aUrl + (aUrl.find('?') == std::string::npos ? "?" : "&") + aQuery;
}

// The 64-bit FNV-1a hash: xor with the byte first, then multiply, with overflow wrapping modulo
// 2^64. The loop variable is unsigned so that bytes above 0x7F are not sign-extended into the
// upper bits. A change here changes every result of signUrl.
uint64_t Fnv1a(const std::string& aText) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : aText) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

extern "C" {

// Life cycle and control.

void initSDK(const char* jsonString, SdkEventCallback dlg) {
    // Counterpart of the AbortAll in destroyPlatform: a platform that is initialised again after
    // it ended must be able to probe again, so this comes before Init.
    DesktopSdk::UdpProber::AllowAll();
    Sdk().Init(jsonString, dlg);
}
void tickLoop() { Sdk().Tick(); }
void onPause() { Sdk().Record("call", "onPause"); }
void onPressBack() { Sdk().Request("onPressBack"); }
void quit() { AnsweredRequest("quit", json::object(), 7, "{}"); }
// Ending the platform cuts probes under way short, so that a prober's thread can be joined at once.
void destroyPlatform() {
    DesktopSdk::UdpProber::AbortAll();
    Sdk().Destroy();
}
void setDebugEnv(int32_t isDebugEnv) { Sdk().Debug(isDebugEnv != 0); }
int32_t isDebug() { return Sdk().Debug() ? 1 : 0; }

// The type is checked before the conversion, because get would throw on a wrong type and the
// exception would leave through a C entry. A missing member, a string "3" or a fraction 1.5 all
// give 0.
int32_t getPackageType() {
    const auto& document = Sdk().Config()->document;
    auto it = document.find("packageType");
    return it != document.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

char* getSDKVersion() { return TextAnswer("getSDKVersion", "1.0.0-desktop"); }
char* getStandAlone() { return TextAnswer("getStandAlone", "0"); }

// Answers 1 for the one built-in function and for a name that is a member of "functions" or
// "answers" in the configuration. A group that is missing or is not an object is passed over, and
// a null name gives 0.
int32_t checkMethod(const char* funcName) {
    if (!funcName) return 0;
    const std::string name = funcName;
    if (name == "getMemoryInfo") return 1;
    const auto& document = Sdk().Config()->document;
    for (const char* group : {"functions", "answers"})
        if (auto it = document.find(group); it != document.end() && it->is_object() && it->contains(name)) return 1;
    return 0;
}

// Unlike callUniversalFunctionWithBack this returns nothing: a configured answer arrives as events
// through tickLoop.
void callUniversalFunction(const char* functionName, const char* jsonString) {
    Sdk().Request("callUniversalFunction",
                  {{"functionName", Arg(functionName)}, {"jsonString", Arg(jsonString, true)}});
}

// The lookup goes from the configuration to the built-in function to null, so a "getMemoryInfo"
// member under "functions" overrides the machine's own figures. A returned text belongs to the
// caller; null means that no such function is known.
char* callUniversalFunctionWithBack(const char* functionName, const char* jsonString) {
    // Recorded before the null check, so that a call without a name still shows up in the records.
    Sdk().Record("call", "callUniversalFunctionWithBack",
                 {{"functionName", Arg(functionName)}, {"jsonString", Arg(jsonString, true)}});
    if (!functionName) return nullptr;
    const std::string name = functionName;
    // Held for the whole lookup, so that the iterators and the ends they are compared with belong
    // to one and the same document.
    const auto config = Sdk().Config();
    if (auto functions = config->document.find("functions");
        functions != config->document.end() && functions->is_object()) {
        if (auto it = functions->find(name); it != functions->end()) return Duplicate(DesktopSdk::AsText(*it));
    }
    if (name == "getMemoryInfo") return Duplicate(DesktopSdk::MachineFacts::MemoryInfo().dump());
    return nullptr;
}

void callUniversalWebFunction(int32_t kType, const char* functionName, const char* jsonString) {
    Sdk().Request("callUniversalWebFunction",
                  {{"kType", kType}, {"functionName", Arg(functionName)}, {"jsonString", Arg(jsonString, true)}});
}

// Releases the texts that the entries return. It uses free, so it must not be given memory from
// new; null is allowed.
void freeStr(char* ptr) { std::free(ptr); }

// Account and identity.

void login() {
    // A configured answer comes first and counts as a login whatever it contains. Without one the
    // "account" member decides, and both its success and its failure are sent as event 2, so the
    // receiver has to look at the content to tell them apart.
    if (Sdk().Request("login")) {
        Sdk().LoggedIn(true);
        return;
    }
    const auto config = Sdk().Config();
    auto account = config->document.find("account");
    // An explicit null counts as no account. The login state is left as it was, so a failed login
    // does not log out a user who is already in.
    if (account == config->document.end() || account->is_null()) {
        Sdk().Queue(2, json{{"error", "no account in the SDK configuration"}}.dump());
        return;
    }
    Sdk().LoggedIn(true);
    Sdk().Queue(2, DesktopSdk::AsText(*account));
}

void logout() {
    // Read before the flag is cleared, because the fallback event depends on it. After a login,
    // the first logout queues event 8 and a second one queues nothing, unless the configuration
    // answers the request itself.
    const bool was = Sdk().LoggedIn();
    Sdk().LoggedIn(false);
    if (!Sdk().Request("logout") && was) Sdk().Queue(8, "{}");
}

void accountSwitch() { Sdk().Request("accountSwitch"); }
int32_t isLogined() { return Sdk().LoggedIn() ? 1 : 0; }
char* getUserCenterName() { return TextAnswer("getUserCenterName"); }
void enterUserCenter() { Sdk().Request("enterUserCenter"); }
void showToolBar() { Sdk().Request("showToolBar"); }
void hideToolBar() { Sdk().Request("hideToolBar"); }
void getUserInformation() { Sdk().Request("getUserInformation"); }
// Falls back to the package type as text: a configured packageType of 3 gives "3", none gives "0".
char* getPid() { return TextAnswer("getPid", std::to_string(getPackageType())); }
char* getUUID() { return TextAnswer("getUUID", DesktopSdk::MachineFacts::DeviceId()); }
char* getPL() {
    // Three sources in order: the configured "getPL" text, then the value last given to
    // setClientPl, then "desktop".
    const auto client = Sdk().ClientPl();
    return TextAnswer("getPL", client.empty() ? "desktop" : client);
}
char* getLocalPL() { return TextAnswer("getLocalPL", "desktop"); }
void setClientPl(const char* clientPl) {
    // Null is stored as an empty text, which makes getPL fall back to its default again.
    Sdk().ClientPl(clientPl ? clientPl : "");
    Sdk().Record("call", "setClientPl", {{"clientPl", Arg(clientPl)}});
}
char* getGN() { return TextAnswer("getGN", "quorvalin"); }

// Servers and versions.

void getServerList(const char* jsonString) { ConfiguredRequest("getServerList", jsonString); }
void getLoginedServerInfo(const char* jsonString) { ConfiguredRequest("getLoginedServerInfo", jsonString); }

void getVersionInfo(const char* jsonString) {
    const auto config = Sdk().Config();
    json args{{"jsonString", Arg(jsonString, true)}};
    // A "versionInfo" member that is not null wins over an answer configured for the request. This
    // path does not go through Request, so it records the call itself.
    if (auto it = config->document.find("versionInfo"); it != config->document.end() && !it->is_null()) {
        Sdk().Record("call", "getVersionInfo", std::move(args));
        Sdk().Queue(5, DesktopSdk::AsText(*it));
        return;
    }
    // Reached only when the branch above did not run, so args has not been moved from yet. The
    // fallback uses event 5 like the real answer and differs from it only by its "error" member.
    AnsweredRequest("getVersionInfo", std::move(args), 5,
                    json{{"error", "no versionInfo in the SDK configuration"}}.dump());
}

void getHash(const char* jsonString) { ConfiguredRequest("getHash", jsonString); }
void getForceFix(const char* jsonString) { ConfiguredRequest("getForceFix", jsonString); }
char* getHost() { return TextAnswer("getHost"); }
char* getLogHost() { return TextAnswer("getLogHost"); }
char* getUrlParam() { return TextAnswer("getUrlParam"); }

// Notices and content.

void getNotice(const char* jsonString) { ConfiguredRequest("getNotice", jsonString); }

// Returns null when no notice is configured, unlike the entries built on TextAnswer, which return
// their fallback text. A caller can thus tell no notice from an empty one.
char* getSuperNotice(const char* jsonString) {
    Sdk().Record("call", "getSuperNotice", {{"jsonString", Arg(jsonString, true)}});
    const auto config = Sdk().Config();
    auto texts = config->document.find("texts");
    if (texts == config->document.end() || !texts->is_object() || !texts->contains("getSuperNotice")) return nullptr;
    return Duplicate(DesktopSdk::AsText((*texts)["getSuperNotice"]));
}

void question(const char* jsonString) { ConfiguredRequest("question", jsonString); }
void getBrowseActive(const char* jsonString) { ConfiguredRequest("getBrowseActive", jsonString); }
void getARMode(const char* jsonString) { ConfiguredRequest("getARMode", jsonString); }

// Tracking, logs and crash information.

void sendTracking(const char* type, const char* extend) {
    Sdk().Record("tracking", "sendTracking", {{"type", Arg(type)}, {"extend", Arg(extend, true)}});
}
void retention(const char* jsonString) {
    Sdk().Record("tracking", "retention", {{"jsonString", Arg(jsonString, true)}});
}
void sendAdstat() { Sdk().Record("tracking", "sendAdstat"); }
int32_t isAd() {
    const auto& document = Sdk().Config()->document;
    auto it = document.find("isAd");
    // Only a JSON true counts; 1 or "true" gives 0. The conditional binds weaker than &&, so the
    // whole chain is its condition.
    return it != document.end() && it->is_boolean() && it->get<bool>() ? 1 : 0;
}
void sendLog(const char* jsonString) { Sdk().Record("log", "sendLog", {{"jsonString", Arg(jsonString, true)}}); }
void sendInformationToPlatform(const char* jsonString) {
    Sdk().Record("tracking", "sendInformationToPlatform", {{"jsonString", Arg(jsonString, true)}});
}
void addCrashInfo(const char* jsonString) {
    Sdk().Record("crash", "addCrashInfo", {{"jsonString", Arg(jsonString, true)}});
}

// Notifications: a desktop shows none; each call is recorded.

void setTimeZone(const char* n_timeZone) { Sdk().Record("call", "setTimeZone", {{"n_timeZone", Arg(n_timeZone)}}); }
void setNotificationSound(const char* n_soundName) {
    Sdk().Record("call", "setNotificationSound", {{"n_soundName", Arg(n_soundName)}});
}
void addLocalNotification(const char* n_key, const char* n_body, int32_t n_time, int32_t repeatInterval) {
    Sdk().Record(
        "call", "addLocalNotification",
        {{"n_key", Arg(n_key)}, {"n_body", Arg(n_body)}, {"n_time", n_time}, {"repeatInterval", repeatInterval}});
}
void cancelLocalNotification(const char* n_key) {
    Sdk().Record("call", "cancelLocalNotification", {{"n_key", Arg(n_key)}});
}
void cancelAllLocalNotification() { Sdk().Record("call", "cancelAllLocalNotification"); }
void addRemoteNotification(const char* jsonString) {
    Sdk().Record("call", "addRemoteNotification", {{"jsonString", Arg(jsonString, true)}});
}

// Web views and URLs.

void openUrl(const char* url) { Sdk().Request("openUrl", {{"url", Arg(url)}}); }
void openCustomWebView(const char* jsonString) { ConfiguredRequest("openCustomWebView", jsonString); }
void closeCustomWebView() { Sdk().Request("closeCustomWebView"); }
void doCustomWebViewAction(const char* jsonString) { ConfiguredRequest("doCustomWebViewAction", jsonString); }
void searchHandleUrl() { Sdk().Request("searchHandleUrl"); }

// Appends the same text that getUrlParam reads from the configuration. With "a=1" there,
// "page?x=2" becomes "page?x=2&a=1"; with none, the URL comes back as a plain copy.
char* compleUrl(const char* url) {
    if (!url) return nullptr;
    return Duplicate(WithQuery(url, Sdk().Config()->Text("texts", "getUrlParam", "")));
}

char* signUrl(const char* url) {
    if (!url) return nullptr;
    const auto key = Sdk().Config()->Text("signKey", "");
    // 16 hex digits and the terminator. %016llx pads with leading zeros, so the digest has the
    // same length for every hash.
    char digest[17];
    // The line break keeps key and URL apart: without it, key "ab" with URL "c" would hash like
    // key "a" with URL "bc". The hash covers the URL as it was passed in, before "sign" is added.
    // The cast makes the argument match %llx where uint64_t is another type.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(key + "\n" + url)));
    return Duplicate(WithQuery(url, std::string("sign=") + digest));
}

void getNetworkCapture(const char* url) { Sdk().Request("getNetworkCapture", {{"url", Arg(url)}}); }
void diagnoseNetByMtr(const char* host) { Sdk().Request("diagnoseNetByMtr", {{"host", Arg(host)}}); }

// Device and media.

char* getDeviceInfo() {
    auto info = DesktopSdk::MachineFacts::DeviceInfo();
    const auto config = Sdk().Config();
    // Configured members replace those of the machine one by one, and new ones are added. The
    // merge is one level deep: a nested object is replaced as a whole.
    if (auto over = config->document.find("deviceInfo"); over != config->document.end() && over->is_object())
        for (const auto& [key, value] : over->items()) info[key] = value;
    return Duplicate(info.dump());
}

char* getDeviceFeature() { return TextAnswer("getDeviceFeature", "{}"); }
char* getLocaleInfo() { return TextAnswer("getLocaleInfo", DesktopSdk::MachineFacts::LocaleInfo().dump()); }
char* getOS() { return TextAnswer("getOS", "linux"); }
char* getIdfa() { return TextAnswer("getIdfa"); }

void setMainScreenBrightness(const char* brightness) {
    // The text is kept as given, without a range check, and getMainScreenBrightness returns it;
    // null is kept as an empty text.
    Sdk().Brightness(brightness ? brightness : "");
    Sdk().Record("call", "setMainScreenBrightness", {{"brightness", Arg(brightness)}});
}

char* getMainScreenBrightness() { return Duplicate(Sdk().Brightness()); }

void shareWeixin(const char* jsonString) {
    // Without a configured answer the caller still gets event 11, with an "error" member, so a
    // game that waits for the end of sharing does not hang.
    AnsweredRequest("shareWeixin", {{"jsonString", Arg(jsonString, true)}}, 11, Unavailable("sharing"));
}
void playVideo(const char* jsonString) {
    AnsweredRequest("playVideo", {{"jsonString", Arg(jsonString, true)}}, 12, Unavailable("video playback"));
}
// The logo counts as shown at once: event 15 with an empty object, and no error, lets the start-up
// sequence go on.
void showLogoView() { AnsweredRequest("showLogoView", json::object(), 15, "{}"); }
void upLoadCropImage(const char* jsonString) { ConfiguredRequest("upLoadCropImage", jsonString); }

}  // extern "C"
