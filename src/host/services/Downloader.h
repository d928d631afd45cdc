#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"

class DNSReportSender;

/// A request's user callback: its uri and final code (0 success). Runs on the main thread.
using DownloadCallBackUser = Engine::Delegate<void(std::string, int32_t)>;
/// The user callback for a fatal error of any downloader. Runs on the main thread.
using DownloadFatalCallBackUser = Engine::Delegate<void()>;

/// One native multi-CDN downloader of the platform SDK.
///
/// Requests may be made from any thread; every user callback runs on the main thread, carried
/// there by the dispatcher (SDKLoom). The downloader's report lines go to the "timing" telemetry
/// reporter. A downloader lives while it has requests pending, even when nobody else holds it, and
/// its native side is released only once none is pending: Dispose with requests under way takes
/// effect when the last of them ends.
class Downloader : public Engine::Object {
public:
    Downloader();
    ~Downloader() override;

    /// The user fatal callback of the process: the last set_fatal_callback of any downloader sets it.
    static DownloadFatalCallBackUser fatalCallBackDelegate;
    /// The last request number given out, for all downloaders.
    static int32_t index;

    /// The native downloader; throws "Downloader is dispose or not init" after Dispose.
    QV_PROPERTY int64_t Dl() const;

    /// Takes the reporter settings and the CDN list from the version JSON (member "cdn_info").
    /// False when "list" is no array or an entry is unusable; prefixes added before that stay.
    bool setVersionInfo(const std::string& info);
    int32_t add_cdn_prefix(const std::string& cdn, int32_t speed_ref, int32_t price_factor, int32_t http_version);
    void set_fatal_callback(const DownloadFatalCallBackUser& callback);
    /// Whole seconds a transfer may take (0: no limit).
    void set_timeout(uint32_t to);
    /// Transfers at once.
    void set_max_connections(uint32_t max);
    /// Bytes per second over all transfers (0: no limit).
    void set_max_speed(uint32_t max);
    /// A transfer slower than `min` bytes per second for `to` seconds fails over.
    void set_min_speed(uint32_t min, uint32_t to);
    /// 0 started; 1 failure (no CDN).
    int32_t start();
    /// Registers `dlg` and starts the request; 0 accepted, then `dlg` runs once with the final code.
    /// Any other result: refused, and `dlg` never runs.
    int32_t exec_request(const std::string& uri, const std::string& tmp_loc, const std::string& file_loc,
                         const DownloadCallBackUser& dlg, const std::string& checksum, uint32_t prio,
                         uint32_t retry_count);
    int32_t mod_request_prio(const std::string& uri, uint32_t prio);
    /// Bytes per second over about the last second.
    int32_t get_current_speed();
    /// False pauses the transfers, true resumes them.
    void set_downloading(bool downloading);
    int32_t get_downloading();
    /// Adds `line` to the "timing" reporter.
    void customDownloadUploadLog(const std::string& line);
    /// Ends the native downloader (at once, or when its last pending request ends). Logs each call.
    virtual void Dispose();

    /// Requests accepted and not yet ended.
    QV_NO_SCRIPT int32_t PendingRequests() const { return mPending.load(); }
    /// The "timing" reporter; null before the first downloader.
    QV_NO_SCRIPT static std::shared_ptr<DNSReportSender> Sender();

    /// Ends every native downloader that has requests pending (they end cancelled, code 7), for
    /// the quit. Main thread.
    QV_NO_SCRIPT static void CancelAll();

    /// The completion function of every request, on a downloader thread.
    QV_NO_SCRIPT static void onDownloadCallBack(void* context, const char* uri, int32_t code, const char* reportInfo);
    /// The fatal-error function of every downloader, on a downloader thread.
    QV_NO_SCRIPT static void onDownloadFatalCallBack(void* ld);

private:
    void* Native() const;
    void RequestEnded();

    std::atomic<void*> _dl{nullptr};
    std::atomic<void*> mNative{nullptr};  // kept after Dispose until no request is pending
    std::atomic<int32_t> mPending{0};
};
