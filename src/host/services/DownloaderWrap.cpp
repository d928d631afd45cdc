/*
 * Keeps the scripts' callbacks in a map by handle and gives the downloader closures that carry
 * just the handle and the generation. Dispose can therefore drop the script functions while native
 * requests are still running.
 */
#include "host/services/DownloaderWrap.h"

#include "host/services/Downloader.h"

namespace Quorvalin::Game::SDK {

ActionVoid DownloaderWrap::DownloaderFatalCallback;
std::map<int32_t, ActionStringInt> DownloaderWrap::DownloaderHandleDict;
int32_t DownloaderWrap::DownloaderHandleIndex = 0;
uint32_t DownloaderWrap::mGeneration = 0;

void DownloaderWrap::SetDownloadrFatalCallback(Downloader& aDownloader, const ActionVoid& aCallback) {
    DownloaderFatalCallback = aCallback;
    // Captures nothing and reads the static handler at call time, so a handler that is replaced,
    // or cleared by Dispose, needs no new registration.
    static const DownloadFatalCallBackUser shared = [] {
        if (DownloaderFatalCallback) DownloaderFatalCallback();
    };
    aDownloader.set_fatal_callback(shared);
}

int32_t DownloaderWrap::DownloaderRequest(Downloader& aDownloader, const std::string& aUrl, const std::string& aTmpPath,
                                          const std::string& aLocalPath, const ActionStringInt& aCallback,
                                          const std::string& aCheckSum, uint32_t aPrio, uint32_t aRetryCount) {
    const int32_t handle = DownloaderHandleIndex++;
    DownloaderHandleDict[handle] = aCallback;
    // Dispose restarts handles at 0. A request with handle 0 from generation 0 then meets
    // generation 1 and leaves the new handle 0 alone.
    const uint32_t generation = mGeneration;
    DownloadCallBackUser single = [handle, generation](std::string aUri, int32_t aCode) {
        if (generation != mGeneration) return;  // made before a Dispose: its handle may be reused
        auto it = DownloaderHandleDict.find(handle);
        if (it == DownloaderHandleDict.end()) return;
        // Moved out and erased first, so the callback may start requests or call Dispose without
        // invalidating an iterator still in use.
        auto callback = std::move(it->second);
        DownloaderHandleDict.erase(it);
        if (callback) callback(aUri, aCode);
    };
    int32_t result = 1;
    try {
        result = aDownloader.exec_request(aUrl, aTmpPath, aLocalPath, single, aCheckSum, aPrio, aRetryCount);
    } catch (...) {
        DownloaderHandleDict.erase(handle);
        throw;
    }
    if (result != 0) DownloaderHandleDict.erase(handle);  // refused: no completion will come for it
    return result;
}

void DownloaderWrap::Dispose() {
    DownloaderHandleIndex = 0;
    DownloaderFatalCallback = nullptr;
    DownloaderHandleDict.clear();
    ++mGeneration;
}

}  // namespace Quorvalin::Game::SDK
