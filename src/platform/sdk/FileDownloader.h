#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/SdkEntries.h"

namespace DesktopSdk {

/// Final codes of a download request, as its completion function receives them.
enum DownloadCode : int {
    kDownloadOk = 0,
    kDownloadLocalFile = 1,   // the temporary or final file could not be written or moved
    kDownloadTransfer = 2,    // every attempt ended in a transport error (no answer, cut, too slow)
    kDownloadChecksum = 3,    // the bytes did not match the checksum on the last attempt
    kDownloadHttpStatus = 4,  // the last attempt was answered with an HTTP error status
    kDownloadReport = 6,      // not final: one failed attempt's report line
    kDownloadCancelled = 7,   // the downloader was destroyed or stopped by a fatal error first
};

/// One CDN prefix: the text put before each request's path, and what choosing it is worth.
struct CdnPrefix {
    std::string host;
    int32_t speedRef = 0;     // higher is preferred
    int32_t priceFactor = 0;  // lower is preferred
    int32_t httpVersion = 1;  // 2 or more asks for HTTP/2 where the server offers it
};

/// A file downloader over several CDNs, on libcurl, with a worker thread of its own.
///
/// Each request is tried on the CDNs in order of preference (speed reference over price, CDNs that
/// failed lately last), failing over to the next one after each failed attempt, for retry_count + 1
/// rounds. Bytes go to the temporary file, and a later attempt resumes from what it already holds.
/// When the transfer is complete and the MD5 matches the checksum (lower-case hex, empty: none), the
/// temporary file is moved over the final name in one rename, so a final name never holds a partial
/// file. Higher priorities start first; equal ones in request order.
///
/// Every accepted request ends with exactly one call of its completion function, on the worker
/// thread, or on the thread that destroys the downloader (code kDownloadCancelled). No lock is held
/// during the calls. A path pending in any downloader of the process is refused to a second request.
class FileDownloader : public std::enable_shared_from_this<FileDownloader> {
public:
    struct Request {
        std::string uri, tmp, file, checksum;
        void* context = nullptr;
        SdkDownloadCallback callback = nullptr;
        uint32_t priority = 0;
        uint32_t retries = 0;
    };

    FileDownloader();
    ~FileDownloader();
    /// Ends the worker and every pending request (kDownloadCancelled); waits for the worker unless
    /// called on it. The downloader does nothing afterwards.
    void Stop();

    int AddPrefix(CdnPrefix aPrefix);
    void FatalCallback(SdkDownloadFatalCallback aCallback);
    /// Seconds a transfer may take (0: no limit).
    void Timeout(uint32_t aSeconds);
    /// Transfers at once (0: 4).
    void MaxConnections(uint32_t aCount);
    /// Bytes per second over all transfers, shared evenly among the connection slots (0: no limit).
    void MaxSpeed(uint32_t aBytesPerSecond);
    /// A transfer slower than `aBytesPerSecond` for `aSeconds` is cut and failed over.
    void MinSpeed(uint32_t aBytesPerSecond, uint32_t aSeconds);
    /// Starts the worker; 1 when there is no CDN to download from, 0 otherwise.
    int Start();
    /// 0: accepted. 1: a path is missing or empty; 2: the temporary or final path is pending already.
    int Exec(Request aRequest);
    /// 0 when a waiting request of `aUri` got `aPriority`; 1 when none waits.
    int ModifyPriority(const std::string& aUri, uint32_t aPriority);
    /// Bytes per second received over about the last second.
    int CurrentSpeed() const;
    /// False pauses: transfers under way stop (their bytes stay for resuming) and none starts.
    void Downloading(bool aDownloading);
    bool Downloading() const;

private:
    struct Job;
    struct Transfer;

    void Run();
    void StartTransfers(void* aMulti);
    void BeginAttempt(void* aMulti, std::unique_ptr<Job> aJob);
    void FinishAttempt(void* aMulti, Transfer* aTransfer, int aCurlCode);
    void Retry(std::unique_ptr<Job> aJob, int aCode, const std::string& aLine);
    void End(std::unique_ptr<Job> aJob, int aCode, const std::string& aLine);
    void PauseAll(void* aMulti);
    void EndEverything(void* aMulti);
    void UpdateSpeed();
    std::vector<size_t> Preference();
    void Wake();

    mutable std::mutex mLock;
    std::vector<CdnPrefix> mPrefixes;
    std::set<size_t> mFailedLately;  // prefixes whose last attempt ended in a transport error
    SdkDownloadFatalCallback mFatal = nullptr;
    uint32_t mTimeout = 0, mMaxConnections = 0, mMaxSpeed = 0, mMinSpeed = 0, mMinSpeedTime = 0;
    bool mDownloading = true;
    bool mStopping = false;
    bool mRunning = false;
    uint64_t mOrder = 0;
    std::deque<std::unique_ptr<Job>> mWaiting;
    void* mMulti = nullptr;  // the worker's, for waking it; guarded by mLock
    std::condition_variable mWorkerEnded;
    std::thread::id mWorkerId;
    // Worker only: transfers under way, and bytes received for the speed.
    std::vector<std::unique_ptr<Transfer>> mTransfers;
    int64_t mReceived = 0;
    std::deque<std::pair<std::chrono::steady_clock::time_point, int64_t>> mSamples;
    std::atomic<int> mSpeed{0};
};

}  // namespace DesktopSdk
