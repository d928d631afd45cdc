#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "host/services/Downloader.h"

class DNSReportSender;
class UDPing;

/// Handler of the platform SDK's events: the event code (CallBackType) and its text, mostly JSON.
using EngineCallBackDelegate = Engine::Delegate<void(int backType, std::string jsonStr)>;

/// The host's one door to the platform SDK, the library "duz_azo".
///
/// Every entry of the SDK is here under its own name. The library is loaded by name the first time
/// an entry is called, and each entry is bound on its first call; a missing library or entry throws
/// Engine::Error to that caller and is tried again on the next call. A text argument reaches the
/// SDK as NUL-terminated UTF-8, a null text as a null pointer. An entry that returns text gives its
/// raw pointer as a number, which its caller hands back through freeStr; the forms ending in F read
/// the text and hand the pointer back themselves ("" for a null pointer). freeStr and
/// ConvertIntPtrToString accept only pointers that an entry returned and nobody released yet, and
/// throw Engine::Error for any other number. Script-driven entries and
/// tickLoop run on the main thread; getGN, freeStr and the prober's entries on any thread.
/// Diagnostics go to the engine log.
class Platform {
public:
    Platform() = default;

    /// Process trace id, set by the first InitSDK unless already set; every telemetry line carries it.
    static std::string traceID;
    /// The handler InitSDK stored: it receives the SDK's events and the url-path download results.
    static EngineCallBackDelegate callBack;
    /// Completions of url-path downloads.
    static int32_t count;
    /// The last version answer of the SDK (event 5); null until the first.
    static std::optional<std::string> versionInfoString;
    /// Path list, package version and script version of the last url-path download.
    static std::optional<std::string> urlPathJsonString;
    static std::optional<std::string> packageVersionString;
    static std::optional<std::string> scriptVersionString;
    /// The downloader of the last url-path download.
    static std::shared_ptr<Downloader> dl;

    // Host operations.

    /// Starts the SDK: keeps `dlg` in callBack, calls initSDK with the host's event function,
    /// reports the graphics device through addCrashInfo and sets traceID when it is empty.
    static void InitSDK(const std::optional<std::string>& jsonString, const EngineCallBackDelegate& dlg);
    /// Shutdown hook: logs "destoryPlatform", calls destroyPlatform and stops the prober's thread.
    static void OnApplicationQuit();
    /// One analytics record through the phone platform's bridge; failures end in the engine log.
    static void sendLumioLog(const std::string& eventName, const std::string& extend);
    /// The text at `ptr` ("" for 0), which then goes back through freeStr.
    static std::string ConvertIntPtrToString(int64_t ptr);
    /// Handler of event 4; it does nothing.
    static void doGetHash(const std::string& jsonString);
    /// Handler of event 5: keeps the version answer in versionInfoString and resumes a url-path
    /// download that waits for it (once: a later answer starts nothing).
    static void doGetVersion(const std::string& jsonString);

    // The url-path download: results reach callBack as event 44 {"errornu", "errordesc", "urlPath",
    // "localUrlPath"}. A relative path u lands in DataPath/u, its temporary file in DataPath/temp/u;
    // a path that would lead outside the data folder is refused with errornu "1", "invalid path".

    /// Downloads the comma-separated relative paths from the CDNs of the version information,
    /// asking the SDK for it first when there is none. Throws when the list names a path twice.
    static void downLoadCUrlPath(const std::string& urlPathJsonStr, const std::string& scriptVersion,
                                 const std::string& packageVersion);
    /// Adds the paths of `str` to the pending table ("repeat uri" for those already there) and
    /// returns the pending table.
    static std::map<std::string, int32_t> NameShuffle(const std::string& str);
    /// The result JSON of event 44, also written to the engine log.
    static std::string getJsonWithDownResult(const std::string& errornu, const std::string& errordesc,
                                             const std::string& urlPath, const std::string& localUrlPath);
    /// A request of the url-path download ended (main thread).
    static void onDownloadCallBack(const std::string& uri, int32_t code);
    /// The url-path downloader had a fatal error (main thread): it starts again and requests every
    /// path still pending.
    static void onDownloadFatalCallBack();
    /// One stay-time report, a JSON object whose members become the line; cached until the
    /// stay-time reporter exists. Null logs "report is null!".
    static void addSceneReport(const std::optional<std::string>& reportJson);
    /// Stops what runs on threads of the platform services at quit: the platform, the prober's
    /// thread, and every download under way (cancelled). Main thread.
    QV_NO_SCRIPT static void StopServices();

    /// The function the SDK calls with each event; `aText` may be null and stays the SDK's.
    QV_NO_SCRIPT static void sdkCallBack(int backType, const char* values);
    /// Bytes 4 to 11 of the MD5 of `aText` as 16 upper-case hexadecimal digits (the trace text).
    QV_NO_SCRIPT static std::string TraceDigest(const std::string& aText);
    /// Doh reports (event 41) that arrived before their reporter existed, oldest first.
    QV_NO_SCRIPT static std::vector<std::string> PendingDohReports();

    // Life cycle and control.
    static void tickLoop();
    static void onPause();
    static void onPressBack();
    static void quit();
    static void destroyPlatform();
    static void setDebugEnv(bool isDebugEnv);
    static bool isDebug();
    static int32_t getPackageType();
    static int64_t getSDKVersion();
    static int64_t getStandAlone();
    static bool checkMethod(const std::optional<std::string>& funcName);
    static void callUniversalFunction(const std::optional<std::string>& functionName,
                                      const std::optional<std::string>& jsonString);
    static int64_t callUniversalFunctionWithBack(const std::optional<std::string>& functionName,
                                                 const std::optional<std::string>& jsonString);
    static void callUniversalWebFunction(int32_t kType, const std::optional<std::string>& functionName,
                                         const std::optional<std::string>& jsonString);
    /// Releases a text pointer that an entry returned (0 does nothing). Any thread.
    static void freeStr(int64_t ptr);

    // Account and identity.
    static void login();
    static void logout();
    static void accountSwitch();
    static bool isLogined();
    static int64_t getUserCenterName();
    static void enterUserCenter();
    static void showToolBar();
    static void hideToolBar();
    static void getUserInformation();
    static int64_t getPid();
    static int64_t getUUID();
    static int64_t getPL();
    static int64_t getLocalPL();
    static void setClientPl(const std::optional<std::string>& clientPl);
    /// Any thread.
    static int64_t getGN();

    // Servers and versions.
    static void getServerList(const std::optional<std::string>& jsonString);
    static void getLoginedServerInfo(const std::optional<std::string>& jsonString);
    /// Answered by event 5 with the version JSON.
    static void getVersionInfo(const std::optional<std::string>& jsonString);
    static void getHash(const std::optional<std::string>& jsonString);
    static void getForceFix(const std::optional<std::string>& jsonString);
    static int64_t getHost();
    static int64_t getLogHost();
    static int64_t getUrlParam();

    // Notices and content.
    static void getNotice(const std::optional<std::string>& jsonString);
    static int64_t getSuperNotice(const std::optional<std::string>& jsonString);
    static void question(const std::optional<std::string>& jsonString);
    static void getBrowseActive(const std::optional<std::string>& jsonString);
    static void getARMode(const std::optional<std::string>& jsonString);

    // Tracking, logs and crash information.
    static void sendTracking(const std::optional<std::string>& type, const std::optional<std::string>& extend);
    static void retention(const std::optional<std::string>& jsonString);
    static void sendAdstat();
    static bool isAd();
    /// One error-report record per call.
    static void sendLog(const std::optional<std::string>& jsonString);
    static void sendInformationToPlatform(const std::optional<std::string>& jsonString);
    static void addCrashInfo(const std::optional<std::string>& jsonString);

    // Notifications.
    static void setTimeZone(const std::optional<std::string>& n_timeZone);
    static void setNotificationSound(const std::optional<std::string>& n_soundName);
    static void addLocalNotification(const std::optional<std::string>& n_key, const std::optional<std::string>& n_body,
                                     int32_t n_time, int32_t repeatInterval);
    static void cancelLocalNotification(const std::optional<std::string>& n_key);
    static void cancelAllLocalNotification();
    static void addRemoteNotification(const std::optional<std::string>& jsonString);

    // Web views and URLs.
    static void openUrl(const std::optional<std::string>& url);
    static void openCustomWebView(const std::optional<std::string>& jsonString);
    static void closeCustomWebView();
    static void doCustomWebViewAction(const std::optional<std::string>& jsonString);
    static void searchHandleUrl();
    static int64_t compleUrl(const std::optional<std::string>& url);
    static int64_t signUrl(const std::optional<std::string>& url);
    static void getNetworkCapture(const std::optional<std::string>& url);
    static void diagnoseNetByMtr(const std::optional<std::string>& host);

    // Device and media.
    /// A JSON object with "Network", "CarrierName", "SystemVersion", "AppVersion", "PackageName",
    /// "Model", "DeviceType" and "LibraryArch" where the SDK knows them.
    static int64_t getDeviceInfo();
    static int64_t getDeviceFeature();
    static int64_t getLocaleInfo();
    static int64_t getOS();
    static int64_t getIdfa();
    static void setMainScreenBrightness(const std::optional<std::string>& brightness);
    /// The text itself: its buffer is released here.
    static std::string getMainScreenBrightness();
    static void shareWeixin(const std::optional<std::string>& jsonString);
    static void playVideo(const std::optional<std::string>& jsonString);
    static void showLogoView();
    static void upLoadCropImage(const std::optional<std::string>& jsonString);

    // Text forms: the entry's text, its pointer handed back.
    static std::string getUUIDF();
    static std::string getGNF();
    static std::string getOSF();
    static std::string getSDKVersionF();
    static std::string getDeviceInfoF();
    static std::string getDeviceFeatureF();
    static std::string getLocaleInfoF();
    static std::string getUserCenterNameF();
    static std::string getPidF();
    static std::string getPLF();
    static std::string getLocalPLF();
    static std::string getUrlParamF();
    static std::string getIdfaF();
    static std::string getLogHostF();
    static std::string getHostF();
    static std::string getStandAloneF();
    static std::string getSuperNoticeF(const std::optional<std::string>& jsonString);
    static std::string compleUrlF(const std::optional<std::string>& url);
    static std::string signUrlF(const std::optional<std::string>& url);
    static std::string callUniversalFunctionWithBackF(const std::optional<std::string>& functionName,
                                                      const std::optional<std::string>& jsonString);
    static bool checkMethodF(const std::optional<std::string>& funcName);

private:
    static void initSDK(const std::optional<std::string>& jsonString);
    /// Event 27: the telemetry switches.
    static void doSwitch(const std::string& jsonString);
    /// Event 41: one doh report.
    static void doDohReport(const std::string& jsonString);
    static void goDownload(const std::map<std::string, int32_t>& table);
    static void removeAlreadyDownloaded(const std::string& uri);

    static std::shared_ptr<DNSReportSender> dohSender;
    static std::shared_ptr<DNSReportSender> sceneSender;
    static std::shared_ptr<UDPing> udping;
    static int32_t downLoadCount;
    static int32_t getVersionStates;
};
