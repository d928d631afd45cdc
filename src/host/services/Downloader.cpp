/*
 * Wraps the SDK's native downloader and brings its completions back to the main thread.
 * exec_request files the callback and a share of the downloader in one process-wide table under a
 * number, and passes that number to the SDK as the context pointer. onDownloadCallBack takes the
 * entry out again by that number and queues the user callback through SDKLoom. Two pointers hold
 * the native handle: _dl says that the downloader may still be used, mNative says that the handle
 * still has to be released. mPending decides when a disposed handle goes.
 */
#include "host/services/Downloader.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "base/Error.h"
#include "host/services/DNSReportSender.h"
#include "host/services/JsonText.h"
#include "host/services/SDKLoom.h"
#include "host/services/SdkLibrary.h"
#include "platform/engine/core/EngineLog.h"

DownloadFatalCallBackUser Downloader::fatalCallBackDelegate;
// Raised under the request table's lock before use, so the first request is number 1 and requests
// of different downloaders do not share a key in the table.
int32_t Downloader::index = 0;

namespace {

/// The native completion and fatal-error functions, as the SDK calls them.
using DownloadCallBackDelegate = SdkDownloadCallback;
using DownloadFatalCallBackDelegate = SdkDownloadFatalCallback;

/// A pending request: its user callback and its downloader, which it keeps alive.
struct PendingRequest {
    DownloadCallBackUser callback;
    std::shared_ptr<Downloader> owner;
};

/// The user callbacks of pending requests by request number. Never destroyed: completions may
/// arrive from downloader threads while the process ends.
struct RequestTable {
    std::mutex lock;
    std::map<int32_t, PendingRequest> delegates;
};
RequestTable& Requests() {
    static RequestTable* table = new RequestTable;
    return *table;
}

std::mutex gSenderLock;
std::shared_ptr<DNSReportSender> gSender;  // the "timing" reporter, made by the first downloader

void Report(const std::string& aLine) {
    if (auto sender = Downloader::Sender()) sender->addLine(aLine);
}

}  // namespace

Downloader::Downloader() {
    // Both pointers start with the same handle. Dispose clears _dl at once, while mNative keeps
    // the handle until it is destroyed.
    void* native = QV_SDK(make_simple_dl)();
    _dl = native;
    mNative = native;
    std::lock_guard guard(gSenderLock);
    if (!gSender) gSender = std::make_shared<DNSReportSender>(DNSReportSender::ActionTiming);
}

Downloader::~Downloader() {
    // A pending request holds a share of its downloader, so this runs after the last one has let
    // go. The exchange yields null when Dispose or CancelAll has already released the handle,
    // which prevents a second dl_destroy. An exception is logged here because one leaving a
    // destructor would end the process.
    if (void* native = mNative.exchange(nullptr)) {
        try {
            QV_SDK(dl_destroy)(native);
        } catch (const std::exception& error) {
            Engine::EngineLog::Error(std::string("---Exception =") + error.what());
        }
    }
}

std::shared_ptr<DNSReportSender> Downloader::Sender() {
    // The caller gets a share of its own, so the lock is not held while a line is added or posted.
    std::lock_guard guard(gSenderLock);
    return gSender;
}

void* Downloader::Native() const {
    void* native = _dl.load();
    if (!native) throw Engine::Error("Downloader is dispose or not init");
    return native;
}

int64_t Downloader::Dl() const { return static_cast<int64_t>(reinterpret_cast<intptr_t>(Native())); }

bool Downloader::setVersionInfo(const std::string& info) {
    // The reporter reads its settings before the CDN list is looked at, so they are taken even
    // when this method then returns false.
    if (auto sender = Sender()) sender->paserWebInfo(info);
    try {
        const auto document = nlohmann::json::parse(info);
        const auto& list = document.at("cdn_info").at("list");
        if (!list.is_array()) return false;
        for (const auto& entry : list) {
            const std::string host = detail::JsonText(entry.at("cdnHost"));
            const int32_t price = detail::JsonInteger(entry.at("cdnPrice"));
            const int32_t weight = detail::JsonInteger(entry.at("weight"));
            const int32_t http = entry.contains("httpVersion") ? detail::JsonInteger(entry.at("httpVersion")) : 1;
            // The weight goes in as speed_ref and the price as price_factor. An entry with cdnHost
            // "h", cdnPrice "5", weight 10 and no httpVersion becomes add_cdn_prefix("h", 10, 5,
            // 1).
            add_cdn_prefix(host, weight, price, http);
        }
        return true;
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("---paserWebInfo---Exception =") + error.what());
        return false;
    }
}

int32_t Downloader::add_cdn_prefix(const std::string& cdn, int32_t speed_ref, int32_t price_factor,
                                   int32_t http_version) {
    return QV_SDK(dl_add_cdn_prefix)(Native(), cdn.c_str(), speed_ref, price_factor, http_version);
}

void Downloader::set_fatal_callback(const DownloadFatalCallBackUser& callback) {
    // Asked for first, so that a disposed downloader throws before the callback shared by the
    // process is replaced.
    void* native = Native();
    fatalCallBackDelegate = callback;
    const DownloadFatalCallBackDelegate fatal = &onDownloadFatalCallBack;
    QV_SDK(dl_set_fatal_callback)(native, fatal);
}

void Downloader::set_timeout(uint32_t to) { QV_SDK(dl_set_timeout)(Native(), to); }
void Downloader::set_max_connections(uint32_t max) { QV_SDK(dl_set_max_connections)(Native(), max); }
void Downloader::set_max_speed(uint32_t max) { QV_SDK(dl_set_max_speed)(Native(), max); }
void Downloader::set_min_speed(uint32_t min, uint32_t to) { QV_SDK(dl_set_min_speed)(Native(), min, to); }
int32_t Downloader::start() { return QV_SDK(dl_start)(Native()); }
int32_t Downloader::mod_request_prio(const std::string& uri, uint32_t prio) {
    return QV_SDK(dl_mod_request_prio)(Native(), uri.c_str(), prio);
}
int32_t Downloader::get_current_speed() { return QV_SDK(dl_get_current_speed)(Native()); }
void Downloader::set_downloading(bool downloading) { QV_SDK(dl_set_downloading)(Native(), downloading ? 1 : 0); }
int32_t Downloader::get_downloading() { return QV_SDK(dl_get_downloading)(Native()); }
void Downloader::customDownloadUploadLog(const std::string& line) { Report(line); }

int32_t Downloader::exec_request(const std::string& uri, const std::string& tmp_loc, const std::string& file_loc,
                                 const DownloadCallBackUser& dlg, const std::string& checksum, uint32_t prio,
                                 uint32_t retry_count) {
    // Throws after Dispose, before anything is registered that would have to be taken back.
    void* native = Native();
    auto& table = Requests();
    int32_t number;
    {
        std::lock_guard guard(table.lock);
        number = ++index;
        // The entry must be in the table, and mPending raised, before the native call: the
        // completion comes on another thread and may arrive before dl_exec_request returns. The
        // share held here keeps the downloader alive until the entry is dropped.
        table.delegates[number] = {dlg, Engine::SharedFrom(this)};
    }
    ++mPending;
    const DownloadCallBackDelegate completion = &onDownloadCallBack;
    const int32_t result = QV_SDK(dl_exec_request)(native, uri.c_str(), tmp_loc.c_str(), file_loc.c_str(),
                                                   reinterpret_cast<void*>(static_cast<intptr_t>(number)), completion,
                                                   checksum.c_str(), prio, retry_count);
    if (result != 0) {
        // Refused: no completion follows, so the callback is dropped now.
        std::lock_guard guard(table.lock);
        table.delegates.erase(number);
        --mPending;
    }
    return result;
}

void Downloader::Dispose() {
    Engine::EngineLog::Info("---Destroy Downloader--- ");
    // A second call finds null and does no more than log. From here on Native() throws, so no new
    // request can start.
    if (!_dl.exchange(nullptr)) return;
    if (mPending.load() == 0) RequestEnded();
}

void Downloader::RequestEnded() {
    // Releases the handle when nothing is pending and Dispose has been called. With two requests
    // under way, Dispose leaves the handle alone; the first completion lowers mPending to 1 and
    // returns here, the second lowers it to 0 and destroys the handle.
    if (mPending.load() != 0 || _dl.load()) return;
    if (void* native = mNative.exchange(nullptr)) QV_SDK(dl_destroy)(native);
}

void Downloader::CancelAll() {
    // The set names a downloader once however many requests it has, and its shares keep the
    // downloaders alive through the loop below. The handles are destroyed after the table lock is
    // released, because the completions of cancelled requests take the same lock in
    // onDownloadCallBack.
    std::set<std::shared_ptr<Downloader>> owners;
    {
        auto& table = Requests();
        std::lock_guard guard(table.lock);
        for (const auto& [number, request] : table.delegates)
            if (request.owner) owners.insert(request.owner);
    }
    for (const auto& owner : owners) {
        owner->_dl = nullptr;
        if (void* native = owner->mNative.exchange(nullptr)) QV_SDK(dl_destroy)(native);
    }
}

void Downloader::onDownloadCallBack(void* context, const char* uri, int32_t code, const char* reportInfo) {
    try {
        // Copied because the queued closure runs after this function has returned; a null pointer
        // reads as empty text.
        const std::string path = uri ? uri : "";
        const std::string line = reportInfo ? reportInfo : "";
        // Code 6 carries a report line and ends nothing: the request stays in the table and
        // mPending is unchanged.
        if (code == 6) {
            Report(line);
            return;
        }
        const auto number = static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
        std::optional<PendingRequest> found;
        {
            auto& table = Requests();
            std::lock_guard guard(table.lock);
            if (auto it = table.delegates.find(number); it != table.delegates.end()) {
                // Taken out under the lock, so a second completion with the same number finds
                // nothing and is logged instead of running the callback twice.
                found = std::move(it->second);
                table.delegates.erase(it);
            }
        }
        if (found) {
            SDKLoom::QueueOnMainThread(
                [request = std::move(*found), path, code](std::shared_ptr<Engine::Object>) {
                    // Lowered before the callback runs, so a callback that disposes the downloader
                    // after its last request releases the handle at once. RequestEnded is called
                    // on the throwing path too; otherwise a failing callback would leave a
                    // disposed handle unreleased.
                    --request.owner->mPending;
                    try {
                        if (request.callback) request.callback(path, code);
                    } catch (...) {
                        request.owner->RequestEnded();
                        throw;
                    }
                    request.owner->RequestEnded();
                },
                nullptr);
        } else {
            Engine::EngineLog::Error("DownloadCallBack not found, index " + std::to_string(number) + " uri + " + path);
        }
        Report(line);
    } catch (const std::exception& error) {
        Engine::EngineLog::Error(std::string("---Exception =") + error.what());
    }
}

void Downloader::onDownloadFatalCallBack(void*) {
    try {
        SDKLoom::QueueOnMainThread(
            [](std::shared_ptr<Engine::Object>) {
                // Read when the closure runs, not when the error came in, so the callback set last
                // by then is the one called.
                if (fatalCallBackDelegate) fatalCallBackDelegate();
            },
            nullptr);
    } catch (const std::exception& error) {
        Engine::EngineLog::Error(std::string("---Exception =") + error.what());
    }
}
