/*
 * Forwards the host's and the scripts' calls to the platform SDK, a shared library loaded on first
 * need, and receives its events in sdkCallBack. Optional texts go in through C, which turns an
 * absent one into null. Texts the SDK returns come out through P as numbers and are remembered in
 * gIssued until freeStr or ConvertIntPtrToString hands them back. The methods ending in F do that
 * round trip themselves and return an ordinary string. InitSDK comes first in a session: it sets
 * the event callback, starts the SDK and makes the trace identifier.
 */
#include "host/services/Platform.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "base/Error.h"
#include "host/services/DNSReportSender.h"
#include "host/services/SdkLibrary.h"
#include "host/services/UDPing.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/SystemInfo.h"
#include "platform/sdk/SdkEntries.h"
#include "platform/sdk/phone/PhoneBridge.h"

std::string Platform::traceID;
EngineCallBackDelegate Platform::callBack;
int32_t Platform::count = 0;
std::optional<std::string> Platform::versionInfoString;
std::optional<std::string> Platform::urlPathJsonString;
std::optional<std::string> Platform::packageVersionString;
std::optional<std::string> Platform::scriptVersionString;

namespace detail {

void* SdkLibrary() {
    // The handle is kept for the life of the process and the lock makes concurrent first calls
    // load it once. A failed load leaves it null, so the next call tries again.
    static std::mutex lock;
    static void* handle = nullptr;
    std::lock_guard guard(lock);
    if (handle) return handle;
    // Beside the program first, then wherever the system looks for libraries.
    constexpr const char* kLibraryFile = "libduz_azo.so";
    std::error_code error;
    // For a program at /opt/game/app this gives /opt/game/libduz_azo.so. If the link cannot be
    // read, the path has no directory of the program in it and the first attempt is skipped.
    const auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / kLibraryFile;
    // RTLD_NOW resolves the library's functions at load time, so an unresolved one fails here and
    // not in the middle of a later call. RTLD_LOCAL keeps its symbols from being used to resolve
    // libraries loaded afterwards.
    if (!error) handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Describes the last failed attempt, the search by bare name. dlerror may return null,
        // hence the fallback text.
        const char* why = dlerror();
        throw Engine::Error(std::string("the platform SDK \"duz_azo\" cannot be loaded: ") + (why ? why : "not found"));
    }
    return handle;
}

void* SdkEntry(const char* aName) {
    void* entry = dlsym(SdkLibrary(), aName);
    // A missing entry ends in an exception that names it, so the caller does not get a null
    // function pointer to call.
    if (!entry) throw Engine::Error(std::string("the platform SDK has no entry \"") + aName + "\"");
    return entry;
}

}  // namespace detail

namespace {

// Absent and empty stay different: no value gives a null pointer, "" gives a pointer to an empty
// text. The pointer refers into the optional, so it is good only while that optional lives and is
// unchanged; the callers below pass their own arguments, which outlast the SDK call.
const char* C(const std::optional<std::string>& aText) { return aText ? aText->c_str() : nullptr; }
// Text pointers that the SDK returned and nobody has handed back yet. Scripts see pointers as
// numbers, so a number that is not one of these is refused instead of followed.
// Those still out when the process ends go back to the SDK then.
struct IssuedTexts {
    std::mutex lock;
    std::unordered_set<int64_t> pointers;
    ~IssuedTexts();
};
IssuedTexts gIssued;

// Registers a returned text and gives its address as a number. Null becomes 0 and is not
// registered, which is why the releasing methods treat 0 as "no text". Whoever receives another
// number has to hand it back once.
int64_t P(char* aText) {
    const auto value = static_cast<int64_t>(reinterpret_cast<intptr_t>(aText));
    if (value != 0) {
        std::lock_guard guard(gIssued.lock);
        gIssued.pointers.insert(value);
    }
    return value;
}

/// Takes `aPointer` out of the issued texts; throws when it is not one.
char* Reclaim(int64_t aPointer) {
    std::lock_guard guard(gIssued.lock);
    // Finding and removing are one step under the lock, so of two threads releasing the same
    // number one succeeds and the other gets the exception. After this the text belongs to the
    // caller, who must pass it to the SDK's freeStr.
    if (!gIssued.pointers.erase(aPointer))
        throw Engine::Error("not a text pointer of the platform SDK, or one already released: " +
                            std::to_string(aPointer));
    return reinterpret_cast<char*>(static_cast<intptr_t>(aPointer));
}

IssuedTexts::~IssuedTexts() {
    for (int64_t pointer : pointers) QV_SDK(freeStr)(reinterpret_cast<char*>(static_cast<intptr_t>(pointer)));
}

/// The text of the innermost nested cause of `aError`.
std::string InnermostText(const std::exception& aError) {
    // std::rethrow_if_nested returns normally when nothing is nested, and then the text of aError
    // itself is used. For "a" wrapping "b" wrapping "c" the calls go down twice and return "c". A
    // nested cause that is no std::exception has no text, so the exception around it supplies one.
    try {
        std::rethrow_if_nested(aError);
    } catch (const std::exception& inner) {
        return InnermostText(inner);
    } catch (...) {
    }
    return aError.what();
}

// The device name "none" stands for running without graphics and gives "Null" here and an empty
// version below; other names give the fixed OpenGL ES values.
std::string GraphicsDeviceType(const std::string& aDevice) { return aDevice == "none" ? "Null" : "OpenGLES3"; }
std::string GraphicsDeviceVersion(const std::string& aDevice) { return aDevice == "none" ? "" : "OpenGL ES 3.0"; }

}  // namespace

// Host operations.

void Platform::InitSDK(const std::optional<std::string>& jsonString, const EngineCallBackDelegate& dlg) {
    // Set before the SDK starts, so that an event arriving during initSDK already finds the
    // callback.
    callBack = dlg;
    initSDK(jsonString);
    const auto device = Engine::SystemInfo::GraphicsDeviceName();
    // For the device "none" the crash details read
    // {"GraphicsDeviceName":"none","GraphicsDeviceType":"Null","GraphicsDeviceVersion":""}. They
    // are added after initSDK, since they go to the SDK it starts.
    nlohmann::ordered_json graphics;
    graphics["GraphicsDeviceName"] = device;
    graphics["GraphicsDeviceType"] = GraphicsDeviceType(device);
    graphics["GraphicsDeviceVersion"] = GraphicsDeviceVersion(device);
    addCrashInfo(graphics.dump());
    // A trace identifier that is already set survives a repeated InitSDK, so records from before
    // and after it keep the same one.
    if (!traceID.empty()) return;
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The digest is taken over the UUID followed directly by the Unix time in seconds: "ab" at
    // 1700000000 digests "ab1700000000". The result is 16 hexadecimal digits.
    traceID = TraceDigest(getUUIDF() + std::to_string(now));
}

void Platform::initSDK(const std::optional<std::string>& jsonString) { QV_SDK(initSDK)(C(jsonString), &sdkCallBack); }

void Platform::OnApplicationQuit() {
    Engine::EngineLog::Info("destoryPlatform");
    destroyPlatform();
    // There may be no pinger, so it is tested first.
    if (udping) udping->stopPing();
}

void Platform::sendLumioLog(const std::string& eventName, const std::string& extend) {
    // A failed analytics record ends as a warning and does not reach the caller, so logging cannot
    // stop the work it reports on. The innermost cause is logged because an outer exception may
    // only say that the call failed.
    try {
        Engine::PhoneBridge::Current()->RecordAnalytics(eventName, extend);
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning("Exception =" + InnermostText(error));
    } catch (...) {
        Engine::EngineLog::Warning("Exception =unknown failure");
    }
}

std::string Platform::ConvertIntPtrToString(int64_t ptr) {
    // Copies the text and then releases it, in that order, because the pointer is dead after
    // freeStr. The number is used up: converting it again throws in Reclaim, while 0 gives "" as
    // often as it is asked.
    if (ptr == 0) return "";
    char* text = Reclaim(ptr);
    std::string copy(text);
    QV_SDK(freeStr)(text);
    return copy;
}

void Platform::doGetHash(const std::string&) {}

// The event entry given to the SDK in initSDK. Type 41 goes to doDohReport alone and is not shown
// to the user callback. Other types reach the callback first and then, for 4, 5 and 27, the host's
// own handling. If the callback throws, that handling is skipped for this event. Exceptions are
// logged here because the caller is native code that cannot be expected to handle them.
void Platform::sdkCallBack(int backType, const char* values) {
    const std::string text = values ? values : "";
    try {
        if (backType == 41) {
            doDohReport(text);
            return;
        }
        if (callBack) callBack(backType, text);
        if (backType == 4) doGetHash(text);
        if (backType == 5) doGetVersion(text);
        if (backType == 27) {
            Engine::EngineLog::Info("getswitch" + text);
            doSwitch(text);
        }
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("---sdkCallBack---Exception =") + error.what());
    } catch (...) {
        Engine::EngineLog::Warning("---sdkCallBack---Exception =unknown");
    }
}

std::string Platform::TraceDigest(const std::string& aText) { return DNSReportSender::MD5(aText); }

// The entries, one to one.
void Platform::tickLoop() { QV_SDK(tickLoop)(); }
void Platform::onPause() { QV_SDK(onPause)(); }
void Platform::onPressBack() { QV_SDK(onPressBack)(); }
void Platform::quit() { QV_SDK(quit)(); }
void Platform::destroyPlatform() { QV_SDK(destroyPlatform)(); }
// Booleans cross the SDK boundary as integers: 1 or 0 going in, and anything but 0 read as true
// coming back.
void Platform::setDebugEnv(bool isDebugEnv) { QV_SDK(setDebugEnv)(isDebugEnv ? 1 : 0); }
bool Platform::isDebug() { return QV_SDK(isDebug)() != 0; }
int32_t Platform::getPackageType() { return QV_SDK(getPackageType)(); }
// The result is a registered text pointer, as with the other methods here that return P(...). The
// caller owes one freeStr or ConvertIntPtrToString for it; getSDKVersionF does both steps at once.
int64_t Platform::getSDKVersion() { return P(QV_SDK(getSDKVersion)()); }
int64_t Platform::getStandAlone() { return P(QV_SDK(getStandAlone)()); }
bool Platform::checkMethod(const std::optional<std::string>& funcName) { return QV_SDK(checkMethod)(C(funcName)) != 0; }
void Platform::callUniversalFunction(const std::optional<std::string>& functionName,
                                     const std::optional<std::string>& jsonString) {
    QV_SDK(callUniversalFunction)(C(functionName), C(jsonString));
}
int64_t Platform::callUniversalFunctionWithBack(const std::optional<std::string>& functionName,
                                                const std::optional<std::string>& jsonString) {
    // The answer is registered like the other returned texts; a null answer comes back as 0 and
    // needs no release.
    return P(QV_SDK(callUniversalFunctionWithBack)(C(functionName), C(jsonString)));
}
void Platform::callUniversalWebFunction(int32_t kType, const std::optional<std::string>& functionName,
                                        const std::optional<std::string>& jsonString) {
    QV_SDK(callUniversalWebFunction)(kType, C(functionName), C(jsonString));
}
void Platform::login() { QV_SDK(login)(); }
void Platform::logout() { QV_SDK(logout)(); }
void Platform::accountSwitch() { QV_SDK(accountSwitch)(); }
bool Platform::isLogined() { return QV_SDK(isLogined)() != 0; }
int64_t Platform::getUserCenterName() { return P(QV_SDK(getUserCenterName)()); }
void Platform::enterUserCenter() { QV_SDK(enterUserCenter)(); }
void Platform::showToolBar() { QV_SDK(showToolBar)(); }
void Platform::hideToolBar() { QV_SDK(hideToolBar)(); }
void Platform::getUserInformation() { QV_SDK(getUserInformation)(); }
int64_t Platform::getPid() { return P(QV_SDK(getPid)()); }
int64_t Platform::getUUID() { return P(QV_SDK(getUUID)()); }
int64_t Platform::getPL() { return P(QV_SDK(getPL)()); }
int64_t Platform::getLocalPL() { return P(QV_SDK(getLocalPL)()); }
void Platform::setClientPl(const std::optional<std::string>& clientPl) { QV_SDK(setClientPl)(C(clientPl)); }
int64_t Platform::getGN() { return P(QV_SDK(getGN)()); }
void Platform::getServerList(const std::optional<std::string>& jsonString) { QV_SDK(getServerList)(C(jsonString)); }
void Platform::getLoginedServerInfo(const std::optional<std::string>& jsonString) {
    QV_SDK(getLoginedServerInfo)(C(jsonString));
}
void Platform::getVersionInfo(const std::optional<std::string>& jsonString) { QV_SDK(getVersionInfo)(C(jsonString)); }
void Platform::getHash(const std::optional<std::string>& jsonString) { QV_SDK(getHash)(C(jsonString)); }
void Platform::getForceFix(const std::optional<std::string>& jsonString) { QV_SDK(getForceFix)(C(jsonString)); }
int64_t Platform::getHost() { return P(QV_SDK(getHost)()); }
int64_t Platform::getLogHost() { return P(QV_SDK(getLogHost)()); }
int64_t Platform::getUrlParam() { return P(QV_SDK(getUrlParam)()); }
void Platform::getNotice(const std::optional<std::string>& jsonString) { QV_SDK(getNotice)(C(jsonString)); }
int64_t Platform::getSuperNotice(const std::optional<std::string>& jsonString) {
    return P(QV_SDK(getSuperNotice)(C(jsonString)));
}
void Platform::question(const std::optional<std::string>& jsonString) { QV_SDK(question)(C(jsonString)); }
void Platform::getBrowseActive(const std::optional<std::string>& jsonString) { QV_SDK(getBrowseActive)(C(jsonString)); }
void Platform::getARMode(const std::optional<std::string>& jsonString) { QV_SDK(getARMode)(C(jsonString)); }
void Platform::sendTracking(const std::optional<std::string>& type, const std::optional<std::string>& extend) {
    QV_SDK(sendTracking)(C(type), C(extend));
}
void Platform::retention(const std::optional<std::string>& jsonString) { QV_SDK(retention)(C(jsonString)); }
void Platform::sendAdstat() { QV_SDK(sendAdstat)(); }
bool Platform::isAd() { return QV_SDK(isAd)() != 0; }
void Platform::sendLog(const std::optional<std::string>& jsonString) { QV_SDK(sendLog)(C(jsonString)); }
void Platform::sendInformationToPlatform(const std::optional<std::string>& jsonString) {
    QV_SDK(sendInformationToPlatform)(C(jsonString));
}
void Platform::addCrashInfo(const std::optional<std::string>& jsonString) { QV_SDK(addCrashInfo)(C(jsonString)); }
void Platform::setTimeZone(const std::optional<std::string>& n_timeZone) { QV_SDK(setTimeZone)(C(n_timeZone)); }
void Platform::setNotificationSound(const std::optional<std::string>& n_soundName) {
    QV_SDK(setNotificationSound)(C(n_soundName));
}
void Platform::addLocalNotification(const std::optional<std::string>& n_key, const std::optional<std::string>& n_body,
                                    int32_t n_time, int32_t repeatInterval) {
    QV_SDK(addLocalNotification)(C(n_key), C(n_body), n_time, repeatInterval);
}
void Platform::cancelLocalNotification(const std::optional<std::string>& n_key) {
    QV_SDK(cancelLocalNotification)(C(n_key));
}
void Platform::cancelAllLocalNotification() { QV_SDK(cancelAllLocalNotification)(); }
void Platform::addRemoteNotification(const std::optional<std::string>& jsonString) {
    QV_SDK(addRemoteNotification)(C(jsonString));
}
void Platform::openUrl(const std::optional<std::string>& url) { QV_SDK(openUrl)(C(url)); }
void Platform::openCustomWebView(const std::optional<std::string>& jsonString) {
    QV_SDK(openCustomWebView)(C(jsonString));
}
void Platform::closeCustomWebView() { QV_SDK(closeCustomWebView)(); }
void Platform::doCustomWebViewAction(const std::optional<std::string>& jsonString) {
    QV_SDK(doCustomWebViewAction)(C(jsonString));
}
void Platform::searchHandleUrl() { QV_SDK(searchHandleUrl)(); }
// Returns a new registered pointer for the resulting address text; the text passed in stays the
// caller's.
int64_t Platform::compleUrl(const std::optional<std::string>& url) { return P(QV_SDK(compleUrl)(C(url))); }
int64_t Platform::signUrl(const std::optional<std::string>& url) { return P(QV_SDK(signUrl)(C(url))); }
void Platform::getNetworkCapture(const std::optional<std::string>& url) { QV_SDK(getNetworkCapture)(C(url)); }
void Platform::diagnoseNetByMtr(const std::optional<std::string>& host) { QV_SDK(diagnoseNetByMtr)(C(host)); }
int64_t Platform::getDeviceInfo() { return P(QV_SDK(getDeviceInfo)()); }
int64_t Platform::getDeviceFeature() { return P(QV_SDK(getDeviceFeature)()); }
int64_t Platform::getLocaleInfo() { return P(QV_SDK(getLocaleInfo)()); }
int64_t Platform::getOS() { return P(QV_SDK(getOS)()); }
int64_t Platform::getIdfa() { return P(QV_SDK(getIdfa)()); }
void Platform::setMainScreenBrightness(const std::optional<std::string>& brightness) {
    QV_SDK(setMainScreenBrightness)(C(brightness));
}
void Platform::shareWeixin(const std::optional<std::string>& jsonString) { QV_SDK(shareWeixin)(C(jsonString)); }
void Platform::playVideo(const std::optional<std::string>& jsonString) { QV_SDK(playVideo)(C(jsonString)); }
void Platform::showLogoView() { QV_SDK(showLogoView)(); }
void Platform::upLoadCropImage(const std::optional<std::string>& jsonString) { QV_SDK(upLoadCropImage)(C(jsonString)); }

void Platform::freeStr(int64_t ptr) {
    // Reclaim runs before the SDK is called, so a number that was not issued, or was already
    // released, throws and never reaches the SDK's freeStr. 0 is ignored.
    if (ptr != 0) QV_SDK(freeStr)(Reclaim(ptr));
}

std::string Platform::getMainScreenBrightness() {
    // Does not go through P: the buffer is released with std::free instead of the SDK's freeStr,
    // so its pointer must not enter the issued texts, whose remaining members are given to freeStr
    // at the end of the process.
    char* text = QV_SDK(getMainScreenBrightness)();
    if (!text) return "";
    std::string copy(text);
    std::free(text);  // this one buffer comes from the system allocator
    return copy;
}

// Text forms.
std::string Platform::getUUIDF() { return ConvertIntPtrToString(getUUID()); }
std::string Platform::getGNF() { return ConvertIntPtrToString(getGN()); }
std::string Platform::getOSF() { return ConvertIntPtrToString(getOS()); }
std::string Platform::getSDKVersionF() { return ConvertIntPtrToString(getSDKVersion()); }
std::string Platform::getDeviceInfoF() { return ConvertIntPtrToString(getDeviceInfo()); }
std::string Platform::getDeviceFeatureF() { return ConvertIntPtrToString(getDeviceFeature()); }
std::string Platform::getLocaleInfoF() { return ConvertIntPtrToString(getLocaleInfo()); }
std::string Platform::getUserCenterNameF() { return ConvertIntPtrToString(getUserCenterName()); }
std::string Platform::getPidF() { return ConvertIntPtrToString(getPid()); }
std::string Platform::getPLF() { return ConvertIntPtrToString(getPL()); }
std::string Platform::getLocalPLF() { return ConvertIntPtrToString(getLocalPL()); }
std::string Platform::getUrlParamF() { return ConvertIntPtrToString(getUrlParam()); }
std::string Platform::getIdfaF() { return ConvertIntPtrToString(getIdfa()); }
std::string Platform::getLogHostF() { return ConvertIntPtrToString(getLogHost()); }
std::string Platform::getHostF() { return ConvertIntPtrToString(getHost()); }
std::string Platform::getStandAloneF() { return ConvertIntPtrToString(getStandAlone()); }
std::string Platform::getSuperNoticeF(const std::optional<std::string>& jsonString) {
    return ConvertIntPtrToString(getSuperNotice(jsonString));
}
std::string Platform::compleUrlF(const std::optional<std::string>& url) {
    return ConvertIntPtrToString(compleUrl(url));
}
std::string Platform::signUrlF(const std::optional<std::string>& url) { return ConvertIntPtrToString(signUrl(url)); }
std::string Platform::callUniversalFunctionWithBackF(const std::optional<std::string>& functionName,
                                                     const std::optional<std::string>& jsonString) {
    // A null answer and an empty one both come out as ""; a caller that must tell them apart needs
    // the pointer form, where null is 0.
    return ConvertIntPtrToString(callUniversalFunctionWithBack(functionName, jsonString));
}
// Forwards directly, because a bool leaves no text to release.
bool Platform::checkMethodF(const std::optional<std::string>& funcName) { return checkMethod(funcName); }
