#pragma once

// The C entries of the platform SDK library "duz_azo".
//
// Calling convention of every entry: texts are NUL-terminated UTF-8; a text argument belongs to the
// caller and is valid during the call only (the library copies what it keeps); a bool is a 32-bit
// integer, non-zero for true; a text result is the library's, may be null, and goes back through
// freeStr once read (any thread may call freeStr). getMainScreenBrightness alone returns a buffer
// from malloc, which the caller releases with free.
//
// Threads: the event callback given to initSDK runs on the thread that calls tickLoop; the
// downloader's callbacks may run on any thread. Every other entry may be called from any thread.
//
// The host binds these by name at run time (dlopen/dlsym); this header gives it their types.

#include <cstdint>

#pragma GCC visibility push(default)
extern "C" {

/// The event callback: an event code and its text (mostly JSON), valid during the call.
using SdkEventCallback = void (*)(int aCode, const char* aText);
/// A downloader's completion: the request's context, its uri, a code (0 success, 6 a report line
/// only, anything else failure) and a report line (may be empty).
using SdkDownloadCallback = void (*)(void* aContext, const char* aUri, int aCode, const char* aReportInfo);
/// A downloader's fatal error: the downloader's handle.
using SdkDownloadFatalCallback = void (*)(void* aDownloader);

// Life cycle and control.
void initSDK(const char* jsonString, SdkEventCallback dlg);
void tickLoop();
void onPause();
void onPressBack();
void quit();
void destroyPlatform();
void setDebugEnv(int32_t isDebugEnv);
int32_t isDebug();
int32_t getPackageType();
char* getSDKVersion();
char* getStandAlone();
int32_t checkMethod(const char* funcName);
void callUniversalFunction(const char* functionName, const char* jsonString);
char* callUniversalFunctionWithBack(const char* functionName, const char* jsonString);
void callUniversalWebFunction(int32_t kType, const char* functionName, const char* jsonString);
void freeStr(char* ptr);

// Account and identity.
void login();
void logout();
void accountSwitch();
int32_t isLogined();
char* getUserCenterName();
void enterUserCenter();
void showToolBar();
void hideToolBar();
void getUserInformation();
char* getPid();
char* getUUID();
char* getPL();
char* getLocalPL();
void setClientPl(const char* clientPl);
char* getGN();

// Servers and versions.
void getServerList(const char* jsonString);
void getLoginedServerInfo(const char* jsonString);
void getVersionInfo(const char* jsonString);
void getHash(const char* jsonString);
void getForceFix(const char* jsonString);
char* getHost();
char* getLogHost();
char* getUrlParam();

// Notices and content.
void getNotice(const char* jsonString);
char* getSuperNotice(const char* jsonString);
void question(const char* jsonString);
void getBrowseActive(const char* jsonString);
void getARMode(const char* jsonString);

// Tracking, logs and crash information.
void sendTracking(const char* type, const char* extend);
void retention(const char* jsonString);
void sendAdstat();
int32_t isAd();
void sendLog(const char* jsonString);
void sendInformationToPlatform(const char* jsonString);
void addCrashInfo(const char* jsonString);

// Notifications.
void setTimeZone(const char* n_timeZone);
void setNotificationSound(const char* n_soundName);
void addLocalNotification(const char* n_key, const char* n_body, int32_t n_time, int32_t repeatInterval);
void cancelLocalNotification(const char* n_key);
void cancelAllLocalNotification();
void addRemoteNotification(const char* jsonString);

// Web views and URLs.
void openUrl(const char* url);
void openCustomWebView(const char* jsonString);
void closeCustomWebView();
void doCustomWebViewAction(const char* jsonString);
void searchHandleUrl();
char* compleUrl(const char* url);
char* signUrl(const char* url);
void getNetworkCapture(const char* url);
void diagnoseNetByMtr(const char* host);

// Device and media.
char* getDeviceInfo();
char* getDeviceFeature();
char* getLocaleInfo();
char* getOS();
char* getIdfa();
void setMainScreenBrightness(const char* brightness);
char* getMainScreenBrightness();
void shareWeixin(const char* jsonString);
void playVideo(const char* jsonString);
void showLogoView();
void upLoadCropImage(const char* jsonString);

// The multi-CDN downloader (FileDownloader.h tells how it chooses, retries and resumes).
// dl_add_cdn_prefix: 0, or -1 for an empty prefix or an unknown handle. Limits: dl_set_timeout in
// whole seconds per transfer; dl_set_max_connections transfers at once (0: 4); dl_set_max_speed and
// dl_set_min_speed in bytes per second (0: none), the latter with a duration in seconds.
// dl_start: 0, or 1 without a CDN prefix. dl_exec_request: 0 accepted; 1 a path is missing or the
// handle unknown; 2 the temporary or final path is pending in some downloader already. Final codes:
// 0 success, 1 local file error, 2 transport failure, 3 checksum mismatch, 4 HTTP error status,
// 7 cancelled by dl_destroy or a fatal error; 6 is a report line of a failed attempt, not final.
// A request's report line reads |_|uri=…|_|cdn=…|_|code=…|_|http=…|_|bytes=…|_|resumed=…|_|ms=…|_|try=…
// dl_set_downloading(0) pauses. dl_destroy waits for the downloader's thread unless called on it.
void* make_simple_dl();
int32_t dl_add_cdn_prefix(void* dl, const char* cdn, int32_t speed_ref, int32_t price_factor, int32_t http3);
void dl_set_fatal_callback(void* dl, SdkDownloadFatalCallback callback);
void dl_set_timeout(void* dl, uint32_t to);
void dl_set_max_connections(void* dl, uint32_t max);
void dl_set_max_speed(void* dl, uint32_t max);
void dl_set_min_speed(void* dl, uint32_t min, uint32_t to);
int32_t dl_start(void* dl);
int32_t dl_exec_request(void* dl, const char* uri, const char* tmp_loc, const char* file_loc, void* context,
                        SdkDownloadCallback callback, const char* checksum, uint32_t prio, uint32_t retry_count);
int32_t dl_mod_request_prio(void* dl, const char* uri, uint32_t prio);
void dl_destroy(void* dl);
int32_t dl_get_current_speed(void* dl);
void dl_set_downloading(void* dl, int32_t downloading);
int32_t dl_get_downloading(void* dl);

// The UDP reachability prober (UdpProber.h): dl_add_target 1 when the host resolves; dl_ping
// (count, interval in milliseconds) returns the echoes received, or -1 when it could not run;
// destroyPlatform cuts cycles under way short and refuses new ones until initSDK or make_simple_ping.
void* make_simple_ping();
int32_t dl_add_target(void* dl, const char* host, int32_t port);
int32_t dl_ping(void* dl, int32_t count, int32_t interval);
char* dl_get_report(void* dl, const char* host);

}  // extern "C"
#pragma GCC visibility pop
