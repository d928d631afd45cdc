// The downloader and prober entries. Their handles, settings and targets are real; transfers and
// probes are not made by this build: dl_start reports failure, requests are refused, a ping cycle
// reports that nothing was sent and no report exists. Handles are checked, so a stale or foreign
// handle is refused instead of followed.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdk/SdkEntries.h"
#include "platform/sdk/SdkService.h"

using DesktopSdk::Arg;
using DesktopSdk::SdkService;

namespace {

struct CdnPrefix {
    std::string host;
    int32_t speedRef = 0;
    int32_t priceFactor = 0;
    int32_t http3 = 0;
};

struct Downloader {
    std::vector<CdnPrefix> prefixes;
    SdkDownloadFatalCallback fatal = nullptr;
    uint32_t timeout = 0;
    uint32_t maxConnections = 0;
    uint32_t maxSpeed = 0;
    uint32_t minSpeed = 0;
    uint32_t minSpeedTime = 0;
    bool downloading = true;
};

struct Prober {
    std::vector<std::pair<std::string, int32_t>> targets;
};

/// Live handles of both kinds; every entry looks its handle up under the lock.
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
    template <class T, class F>
    auto With(void* aHandle, F&& aUse, decltype(aUse(std::declval<T&>())) aRefused) {
        std::lock_guard guard(mLock);
        auto it = Table<T>().find(aHandle);
        if (it == Table<T>().end()) return aRefused;
        return aUse(*it->second);
    }
    template <class T, class F>
    void With(void* aHandle, F&& aUse) {
        std::lock_guard guard(mLock);
        if (auto it = Table<T>().find(aHandle); it != Table<T>().end()) aUse(*it->second);
    }
    void Destroy(void* aHandle) {
        std::lock_guard guard(mLock);
        mDownloaders.erase(aHandle);
    }

private:
    template <class T>
    std::unordered_map<void*, std::shared_ptr<T>>& Table() {
        if constexpr (std::is_same_v<T, Downloader>)
            return mDownloaders;
        else
            return mProbers;
    }

    std::mutex mLock;
    std::unordered_map<void*, std::shared_ptr<Downloader>> mDownloaders;
    std::unordered_map<void*, std::shared_ptr<Prober>> mProbers;
};

Handles& H() { return Handles::Get(); }

}  // namespace

extern "C" {

void* make_simple_dl() { return H().Make<Downloader>(); }

int32_t dl_add_cdn_prefix(void* dl, const char* cdn, int32_t speed_ref, int32_t price_factor, int32_t http3) {
    if (!cdn || !*cdn) return -1;
    return H().With<Downloader>(
        dl,
        [&](Downloader& d) {
            d.prefixes.push_back({cdn, speed_ref, price_factor, http3});
            return 0;
        },
        -1);
}

void dl_set_fatal_callback(void* dl, SdkDownloadFatalCallback callback) {
    H().With<Downloader>(dl, [&](Downloader& d) { d.fatal = callback; });
}
void dl_set_timeout(void* dl, uint32_t to) {
    H().With<Downloader>(dl, [&](Downloader& d) { d.timeout = to; });
}
void dl_set_max_connections(void* dl, uint32_t max) {
    H().With<Downloader>(dl, [&](Downloader& d) { d.maxConnections = max; });
}
void dl_set_max_speed(void* dl, uint32_t max) {
    H().With<Downloader>(dl, [&](Downloader& d) { d.maxSpeed = max; });
}
void dl_set_min_speed(void* dl, uint32_t min, uint32_t to) {
    H().With<Downloader>(dl, [&](Downloader& d) {
        d.minSpeed = min;
        d.minSpeedTime = to;
    });
}

int32_t dl_start(void* dl) {
    const bool known = H().With<Downloader>(dl, [](Downloader&) { return true; }, false);
    SdkService::Get().Record("call", "dl_start",
                             {{"result", 1}, {"known", known}, {"reason", "this build makes no transfers"}});
    return 1;
}

int32_t dl_exec_request(void* dl, const char* uri, const char* tmp_loc, const char* file_loc, void*,
                        SdkDownloadCallback, const char* checksum, uint32_t prio, uint32_t retry_count) {
    const bool known = H().With<Downloader>(dl, [](Downloader&) { return true; }, false);
    SdkService::Get().Record("call", "dl_exec_request",
                             {{"uri", Arg(uri)},
                              {"tmp_loc", Arg(tmp_loc)},
                              {"file_loc", Arg(file_loc)},
                              {"checksum", Arg(checksum)},
                              {"prio", prio},
                              {"retry_count", retry_count},
                              {"result", 1},
                              {"known", known},
                              {"reason", "this build makes no transfers"}});
    return 1;  // refused: the callback is never called for it
}

int32_t dl_mod_request_prio(void*, const char*, uint32_t) { return 1; }  // no such request

void dl_destroy(void* dl) { H().Destroy(dl); }
int32_t dl_get_current_speed(void*) { return 0; }
void dl_set_downloading(void* dl, int32_t downloading) {
    H().With<Downloader>(dl, [&](Downloader& d) { d.downloading = downloading != 0; });
}
int32_t dl_get_downloading(void* dl) {
    return H().With<Downloader>(dl, [](Downloader& d) { return d.downloading ? 1 : 0; }, 0);
}

void* make_simple_ping() { return H().Make<Prober>(); }

int32_t dl_add_target(void* dl, const char* host, int32_t port) {
    if (!host || !*host || port <= 0 || port > 65535) return 0;
    return H().With<Prober>(
        dl,
        [&](Prober& p) {
            p.targets.emplace_back(host, port);
            return 1;
        },
        0);
}

int32_t dl_ping(void*, int32_t, int32_t) { return -1; }  // nothing sent: this build makes no probes
char* dl_get_report(void*, const char*) { return nullptr; }

}  // extern "C"
