// The downloader and prober entries. Handles are checked, so a stale or foreign handle is refused
// instead of followed; no entry holds the table's lock while it works or calls back.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/sdk/FileDownloader.h"
#include "platform/sdk/SdkEntries.h"
#include "platform/sdk/SdkService.h"
#include "platform/sdk/UdpProber.h"

using DesktopSdk::FileDownloader;
using DesktopSdk::UdpProber;

namespace {

/// Live handles of both kinds.
class Handles {
public:
    static Handles& Get() {
        static Handles* handles = new Handles;  // never destroyed: entries may run during exit
        return *handles;
    }

    template <class T>
    void* Make() {
        auto object = std::make_shared<T>();
        void* handle = object.get();
        std::lock_guard guard(mLock);
        Table<T>()[handle] = std::move(object);
        return handle;
    }
    template <class T>
    std::shared_ptr<T> Find(void* aHandle) {
        std::lock_guard guard(mLock);
        auto it = Table<T>().find(aHandle);
        return it == Table<T>().end() ? nullptr : it->second;
    }
    template <class T>
    std::shared_ptr<T> Take(void* aHandle) {
        std::lock_guard guard(mLock);
        auto it = Table<T>().find(aHandle);
        if (it == Table<T>().end()) return nullptr;
        auto object = std::move(it->second);
        Table<T>().erase(it);
        return object;
    }

private:
    template <class T>
    std::unordered_map<void*, std::shared_ptr<T>>& Table() {
        if constexpr (std::is_same_v<T, FileDownloader>)
            return mDownloaders;
        else
            return mProbers;
    }

    std::mutex mLock;
    std::unordered_map<void*, std::shared_ptr<FileDownloader>> mDownloaders;
    std::unordered_map<void*, std::shared_ptr<UdpProber>> mProbers;
};

std::shared_ptr<FileDownloader> D(void* aHandle) { return Handles::Get().Find<FileDownloader>(aHandle); }
std::shared_ptr<UdpProber> P(void* aHandle) { return Handles::Get().Find<UdpProber>(aHandle); }
std::string S(const char* aText) { return aText ? aText : ""; }

}  // namespace

extern "C" {

void* make_simple_dl() { return Handles::Get().Make<FileDownloader>(); }

int32_t dl_add_cdn_prefix(void* dl, const char* cdn, int32_t speed_ref, int32_t price_factor, int32_t http3) {
    auto d = D(dl);
    return d ? d->AddPrefix({S(cdn), speed_ref, price_factor, http3}) : -1;
}

void dl_set_fatal_callback(void* dl, SdkDownloadFatalCallback callback) {
    if (auto d = D(dl)) d->FatalCallback(callback);
}
void dl_set_timeout(void* dl, uint32_t to) {
    if (auto d = D(dl)) d->Timeout(to);
}
void dl_set_max_connections(void* dl, uint32_t max) {
    if (auto d = D(dl)) d->MaxConnections(max);
}
void dl_set_max_speed(void* dl, uint32_t max) {
    if (auto d = D(dl)) d->MaxSpeed(max);
}
void dl_set_min_speed(void* dl, uint32_t min, uint32_t to) {
    if (auto d = D(dl)) d->MinSpeed(min, to);
}

int32_t dl_start(void* dl) {
    auto d = D(dl);
    return d ? d->Start() : 1;
}

int32_t dl_exec_request(void* dl, const char* uri, const char* tmp_loc, const char* file_loc, void* context,
                        SdkDownloadCallback callback, const char* checksum, uint32_t prio, uint32_t retry_count) {
    auto d = D(dl);
    if (!d) return 1;
    return d->Exec({S(uri), S(tmp_loc), S(file_loc), S(checksum), context, callback, prio, retry_count});
}

int32_t dl_mod_request_prio(void* dl, const char* uri, uint32_t prio) {
    auto d = D(dl);
    return d ? d->ModifyPriority(S(uri), prio) : 1;
}

void dl_destroy(void* dl) {
    if (auto d = Handles::Get().Take<FileDownloader>(dl)) d->Stop();
}
int32_t dl_get_current_speed(void* dl) {
    auto d = D(dl);
    return d ? d->CurrentSpeed() : 0;
}
void dl_set_downloading(void* dl, int32_t downloading) {
    if (auto d = D(dl)) d->Downloading(downloading != 0);
}
int32_t dl_get_downloading(void* dl) {
    auto d = D(dl);
    return d && d->Downloading() ? 1 : 0;
}

void* make_simple_ping() {
    UdpProber::AllowAll();  // a prober made after destroyPlatform belongs to a platform in use again
    return Handles::Get().Make<UdpProber>();
}

int32_t dl_add_target(void* dl, const char* host, int32_t port) {
    auto p = P(dl);
    return p && p->AddTarget(S(host), port) ? 1 : 0;
}

int32_t dl_ping(void* dl, int32_t count, int32_t interval) {
    auto p = P(dl);
    return p ? p->Ping(count, interval) : -1;
}

char* dl_get_report(void* dl, const char* host) {
    auto p = P(dl);
    if (!p) return nullptr;
    auto report = p->Report(S(host));
    return report ? DesktopSdk::Duplicate(*report) : nullptr;
}

}  // extern "C"
