/*
 * Downloads files over HTTP on one worker thread that drives a curl multi handle, trying the
 * configured prefixes in turn and resuming from temporary files. Exec puts a job into mWaiting;
 * the loop in Run moves it into mTransfers, and FinishAttempt sends it back to mWaiting through
 * Retry or finishes it through End. mLock guards the queue, the settings and the prefixes, while
 * mTransfers is touched only by the worker and needs no lock. Callbacks are called with mLock
 * released, so they may call back into the downloader. Every job that Exec accepts keeps its two
 * paths claimed until End, which makes the final callback.
 */
#include "platform/sdk/FileDownloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace DesktopSdk {

namespace fs = std::filesystem;

namespace {

/// Temporary and final paths pending in any downloader of the process.
class PathClaims {
public:
    static PathClaims& Get() {
        static PathClaims* claims = new PathClaims;  // never destroyed: downloads may end during exit
        return *claims;
    }
    // Spellings of one path must give one key: in the folder /data, "x/../y.bin" and "y.bin" both
    // become "/data/y.bin". The normalising is purely textual and does not resolve symbolic links.
    // If the absolute path cannot be found, the path is used as given.
    static std::string Key(const std::string& aPath) {
        std::error_code error;
        auto full = fs::absolute(aPath, error);
        return (error ? fs::path(aPath) : full).lexically_normal().string();
    }
    // Takes both paths or neither, under one lock, so that two downloads never write to the same
    // file. Equal paths are refused, since the finished file is made by renaming the temporary
    // one.
    bool Claim(const std::string& aTmp, const std::string& aFile) {
        const auto tmp = Key(aTmp), file = Key(aFile);
        if (tmp == file) return false;
        std::lock_guard guard(mLock);
        if (mPaths.count(tmp) || mPaths.count(file)) return false;
        mPaths.insert(tmp);
        mPaths.insert(file);
        return true;
    }
    void Release(const std::string& aTmp, const std::string& aFile) {
        std::lock_guard guard(mLock);
        mPaths.erase(Key(aTmp));
        mPaths.erase(Key(aFile));
    }

private:
    std::mutex mLock;
    std::set<std::string> mPaths;
};

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The initialisation of a function-local static runs once even when several threads arrive
// together, so each Start may call this. It has to come before the worker makes its first curl
// handle.
void EnsureCurl() { static CurlGlobal global; }

/// The MD5 of the file in lower-case hex; empty when it cannot be read.
std::string FileMd5(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return "";
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    char block[1 << 16];
    while (in) {
        // The last read usually comes up short and sets the end-of-file state, yet its bytes
        // count: a file of 70000 bytes is read as 65536 and then 4464. That is why gcount is used
        // and not the stream's state.
        in.read(block, sizeof block);
        if (in.gcount() > 0) EVP_DigestUpdate(context, block, static_cast<size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, digest, &size);
    EVP_MD_CTX_free(context);
    static const char* kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // High half of the byte first: 0xA7 becomes "a7", so a 16-byte digest gives 32 characters.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

// Changes only A to Z and does not depend on the locale. The checksum of a request may come in
// upper case, while FileMd5 writes lower case.
std::string Lower(std::string aText) {
    for (char& c : aText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

/// The request path as a URL path: bytes that a URL cannot hold as they are (spaces, controls,
/// non-ASCII) are percent-encoded; the rest, separators and escapes included, stay.
std::string UrlPath(const std::string& aUri) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that the shift and the table index stay within 0 to 15 for bytes above 0x7F.
    // The percent sign itself is let through: "a b%20c" becomes "a%20b%20c", with the existing
    // escape not encoded twice.
    for (unsigned char c : aUri) {
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Leaves exactly one slash at the joint: "p/" with "/a", "p" with "a" and "p/" with "a" all give
// "p/a".
std::string JoinUrl(const std::string& aPrefix, const std::string& aUri) {
    const std::string path = UrlPath(aUri);
    const bool slashEnd = !aPrefix.empty() && aPrefix.back() == '/';
    const bool slashStart = !path.empty() && path.front() == '/';
    if (slashEnd && slashStart) return aPrefix + path.substr(1);
    if (!slashEnd && !slashStart) return aPrefix + "/" + path;
    return aPrefix + path;
}

bool MakeParent(const std::string& aPath) {
    std::error_code error;
    const auto parent = fs::path(aPath).parent_path();
    // A bare file name has no parent and goes into the working directory, so there is nothing to
    // make.
    if (parent.empty()) return true;
    fs::create_directories(parent, error);
    // The check decides, not the result of create_directories, which is also false when the folder
    // was there already.
    return fs::is_directory(parent, error);
}

/// Writes the file's data through to the disk before it gets its final name.
void SyncFile(const std::string& aPath) {
    // Best effort: when the file cannot be opened, the rename that follows still goes ahead. A new
    // read-only descriptor is enough, because fsync writes out the data of the file and not just
    // that of one descriptor.
    const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// One accepted request. It has one owner at a time, either mWaiting or the Transfer that carries
// out its current attempt, and moves between them with its plan and attempt count intact.
struct FileDownloader::Job {
    Request request;
    // Given once by Exec and kept over retries and pauses, so that a job put back keeps its place
    // among those of equal priority.
    uint64_t order = 0;
    std::vector<size_t> plan;  // prefixes in the order they are tried
    size_t attempt = 0;        // attempts made
};

// One attempt at a job. Each attempt gets a new Transfer; curl holds its address for Write, so it
// lives on the heap and does not move when mTransfers grows. An empty job marks it as finished and
// ready to be erased.
struct FileDownloader::Transfer {
    FileDownloader* owner = nullptr;
    std::unique_ptr<Job> job;
    CURL* easy = nullptr;
    FILE* out = nullptr;
    size_t prefix = 0;
    int64_t offset = 0;  // bytes the temporary file held when the attempt began
    bool answered = false;
    bool writeFailed = false;
    int64_t bytes = 0;
    std::chrono::steady_clock::time_point began;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle must already be out of the multi handle here. FinishAttempt sets out to null
    // after closing it, so the file is not closed twice.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (out) std::fclose(out);
    }

    static size_t Write(char* aData, size_t aSize, size_t aCount, void* aSelf) {
        auto* self = static_cast<Transfer*>(aSelf);
        const size_t size = aSize * aCount;
        // The status is known once the first body bytes arrive, so whether the server honoured the
        // range is checked once, before anything is written. The file is open for appending, so
        // after the cut to length 0 the next write lands at the start without a seek.
        if (!self->answered) {
            self->answered = true;
            long status = 0;
            curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status == 200 && self->offset > 0) {
                // The server sends the whole file instead of the rest: start the file over.
                if (::ftruncate(fileno(self->out), 0) != 0) {
                    self->writeFailed = true;
                    return 0;
                }
                self->offset = 0;
            }
        }
        if (std::fwrite(aData, 1, size, self->out) != size) {
            // The short return value makes curl abort the transfer. The flag lets FinishAttempt
            // tell this local failure from a network error, which would be tried again.
            self->writeFailed = true;
            return 0;
        }
        self->bytes += static_cast<int64_t>(size);
        self->owner->mReceived += static_cast<int64_t>(size);
        return size;
    }
};

FileDownloader::FileDownloader() = default;
// Defined here because Job and Transfer are complete only in this file, and the unique_ptrs to
// them need the full types to destroy them.
FileDownloader::~FileDownloader() = default;

// Prefixes are only appended, so the indices kept in plans, transfers and mFailedLately stay
// valid. A job that already has its plan does not use a prefix added later.
int FileDownloader::AddPrefix(CdnPrefix aPrefix) {
    if (aPrefix.host.empty()) return -1;
    std::lock_guard guard(mLock);
    mPrefixes.push_back(std::move(aPrefix));
    return 0;
}

void FileDownloader::FatalCallback(SdkDownloadFatalCallback aCallback) {
    std::lock_guard guard(mLock);
    mFatal = aCallback;
}
// Like the speed limits, this is read when an attempt begins; transfers under way keep the value
// they started with.
void FileDownloader::Timeout(uint32_t aSeconds) {
    std::lock_guard guard(mLock);
    mTimeout = aSeconds;
}
void FileDownloader::MaxConnections(uint32_t aCount) {
    std::lock_guard guard(mLock);
    // 0 stands for the default of 4. A lower number stops no running transfer; new ones just wait
    // until enough have ended.
    mMaxConnections = aCount;
    Wake();
}
void FileDownloader::MaxSpeed(uint32_t aBytesPerSecond) {
    std::lock_guard guard(mLock);
    mMaxSpeed = aBytesPerSecond;
}
void FileDownloader::MinSpeed(uint32_t aBytesPerSecond, uint32_t aSeconds) {
    std::lock_guard guard(mLock);
    mMinSpeed = aBytesPerSecond;
    mMinSpeedTime = aSeconds;
}

void FileDownloader::Downloading(bool aDownloading) {
    std::lock_guard guard(mLock);
    mDownloading = aDownloading;
    Wake();
}
bool FileDownloader::Downloading() const {
    std::lock_guard guard(mLock);
    return mDownloading;
}
int FileDownloader::CurrentSpeed() const { return mSpeed.load(); }

// To be called with mLock held: Run clears mMulti under that lock before it frees the handle, so
// the wakeup cannot reach a freed one. It cuts short the worker's wait in curl_multi_poll.
void FileDownloader::Wake() {
    if (mMulti) curl_multi_wakeup(static_cast<CURLM*>(mMulti));
}

int FileDownloader::Start() {
    EnsureCurl();
    std::lock_guard guard(mLock);
    // Nothing here clears mStopping, so a downloader that was stopped does not start again.
    // Starting one that already runs is a success with no effect.
    if (mStopping || mPrefixes.empty()) return 1;
    if (mRunning) return 0;
    mRunning = true;
    // The thread keeps the downloader alive; Stop waits for it to end, unless it runs on it.
    std::thread worker([self = shared_from_this()] {
        self->Run();
        std::lock_guard end(self->mLock);
        self->mRunning = false;
        self->mWorkerEnded.notify_all();
    });
    // Still under mLock, which Run takes before it makes any callback. A Stop called from a
    // callback therefore finds the id already set.
    mWorkerId = worker.get_id();
    worker.detach();
    return 0;
}

// Returns 0 when the job is accepted, 1 for an incomplete request or a stopped downloader, and 2
// when a path is in use by another download. The callback is called only for accepted jobs. Jobs
// may be added before Start; they wait.
int FileDownloader::Exec(Request aRequest) {
    if (aRequest.uri.empty() || aRequest.tmp.empty() || aRequest.file.empty() || !aRequest.callback) return 1;
    if (!PathClaims::Get().Claim(aRequest.tmp, aRequest.file)) return 2;
    std::lock_guard guard(mLock);
    if (mStopping) {
        PathClaims::Get().Release(aRequest.tmp, aRequest.file);
        return 1;
    }
    auto job = std::make_unique<Job>();
    job->request = std::move(aRequest);
    job->order = ++mOrder;
    mWaiting.push_back(std::move(job));
    Wake();
    return 0;
}

// Reaches waiting jobs only, and all of them with this URI. A running transfer is not affected and
// gives 1 when no other job matches; a job waiting for its next attempt can be changed.
int FileDownloader::ModifyPriority(const std::string& aUri, uint32_t aPriority) {
    std::lock_guard guard(mLock);
    int result = 1;
    for (auto& job : mWaiting)
        if (job->request.uri == aUri) {
            job->request.priority = aPriority;
            result = 0;
        }
    return result;
}

void FileDownloader::Stop() {
    std::unique_lock guard(mLock);
    mStopping = true;
    Wake();
    // A callback that calls Stop runs on the worker itself, and waiting there for the worker to
    // end would never return.
    if (std::this_thread::get_id() != mWorkerId) mWorkerEnded.wait(guard, [this] { return !mRunning; });
    if (mRunning) return;  // on the worker: it ends everything on its way out
    auto waiting = std::move(mWaiting);
    mWaiting.clear();
    guard.unlock();
    // Jobs can be left here when no worker ever ran. They are ended after the unlock, so that
    // their callbacks can use the downloader.
    for (auto& job : waiting) End(std::move(job), kDownloadCancelled, "");
}

// Prefixes that failed lately come last; within each group the higher ratio of speedRef to
// priceFactor comes first. Speed 300 at price 3 is worth 100 and loses to speed 120 at price 1.
// Equal ones keep the order in which they were added. The caller must hold mLock.
std::vector<size_t> FileDownloader::Preference() {
    std::vector<size_t> order(mPrefixes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto worth = [this](size_t i) {
        // The lower bounds keep a negative speed from counting and a price of 0 from being a
        // divisor.
        return static_cast<double>(std::max(mPrefixes[i].speedRef, 0)) / std::max(mPrefixes[i].priceFactor, 1);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool failedA = mFailedLately.count(a) != 0, failedB = mFailedLately.count(b) != 0;
        if (failedA != failedB) return failedB;
        return worth(a) > worth(b);
    });
    return order;
}

void FileDownloader::Run() {
    CURLM* multi = curl_multi_init();
    bool fatal = multi == nullptr;
    if (multi) {
        std::lock_guard guard(mLock);
        mMulti = multi;
    }
    while (!fatal) {
        bool downloading;
        {
            std::lock_guard guard(mLock);
            if (mStopping) break;
            downloading = mDownloading;
        }
        // Comes before StartTransfers, which checks mDownloading itself and so does not start the
        // dropped jobs again in the same round.
        if (!downloading) PauseAll(multi);
        StartTransfers(multi);
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            fatal = true;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            for (auto& transfer : mTransfers)
                if (transfer && transfer->easy == message->easy_handle) {
                    // The result is passed by value because curl's message is no longer valid once
                    // FinishAttempt has removed the handle. The finished transfers are erased only
                    // after this search, so that the loop over mTransfers is not disturbed.
                    FinishAttempt(multi, transfer.get(), message->data.result);
                    break;
                }
            std::erase_if(mTransfers, [](const auto& t) { return !t || !t->job; });
        }
        UpdateSpeed();
        // Waits for network activity or a Wake, but at most 100 ms, so that the speed keeps being
        // updated and falls to 0 when nothing arrives.
        if (curl_multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) fatal = true;
    }
    SdkDownloadFatalCallback callback = nullptr;
    {
        std::lock_guard guard(mLock);
        mMulti = nullptr;
        if (fatal) callback = mFatal;
    }
    // The order matters: the transfers are taken out of the multi handle before it is freed, and
    // each job has had its final callback before the fatal one is called.
    EndEverything(multi);
    if (multi) curl_multi_cleanup(multi);
    mSpeed = 0;
    if (callback) callback(this);
}

void FileDownloader::StartTransfers(void* aMulti) {
    std::vector<std::unique_ptr<Job>> starting;
    {
        std::lock_guard guard(mLock);
        const size_t slots = mMaxConnections ? mMaxConnections : 4;
        while (mDownloading && mTransfers.size() + starting.size() < slots && !mWaiting.empty()) {
            auto best = mWaiting.begin();
            // Highest priority first, then the oldest. With priorities 5, 9 and 9 for jobs 1, 2
            // and 3, job 2 is taken. The position in mWaiting plays no part, so putting a job back
            // at the front gives it no advantage.
            for (auto it = mWaiting.begin(); it != mWaiting.end(); ++it)
                if ((*it)->request.priority > (*best)->request.priority ||
                    ((*it)->request.priority == (*best)->request.priority && (*it)->order < (*best)->order))
                    best = it;
            // Made once, at the first attempt. A job that comes back keeps its plan, so its
            // attempts go through the prefixes in a fixed order.
            if ((*best)->plan.empty()) (*best)->plan = Preference();
            starting.push_back(std::move(*best));
            mWaiting.erase(best);
        }
    }
    // Outside the lock, because BeginAttempt takes mLock itself and may call the job's callback
    // when a local file cannot be made.
    for (auto& job : starting) BeginAttempt(aMulti, std::move(job));
}

void FileDownloader::BeginAttempt(void* aMulti, std::unique_ptr<Job> aJob) {
    const auto& request = aJob->request;
    if (!MakeParent(request.tmp) || !MakeParent(request.file)) {
        End(std::move(aJob), kDownloadLocalFile, "|_|uri=" + request.uri + "|_|error=cannot make the folders");
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->out = std::fopen(request.tmp.c_str(), "ab");
    if (!transfer->out) {
        End(std::move(aJob), kDownloadLocalFile, "|_|uri=" + request.uri + "|_|error=cannot write the temporary file");
        return;
    }
    // Unbuffered: what arrived is on disk, for resuming after the process dies.
    std::setvbuf(transfer->out, nullptr, _IONBF, 0);
    // What an earlier attempt, or an earlier run of the program, left in the file is where this
    // attempt goes on.
    transfer->offset = std::ftell(transfer->out);
    transfer->easy = curl_easy_init();
    transfer->began = std::chrono::steady_clock::now();
    CdnPrefix prefix;
    uint32_t timeout, maxSpeed, slots, minSpeed, minSpeedTime;
    {
        std::lock_guard guard(mLock);
        // Goes round the plan: with plan {2, 0, 1}, attempts 0 to 4 use prefixes 2, 0, 1, 2, 0.
        transfer->prefix = aJob->plan[aJob->attempt % aJob->plan.size()];
        prefix = mPrefixes[transfer->prefix];
        timeout = mTimeout;
        maxSpeed = mMaxSpeed;
        slots = mMaxConnections ? mMaxConnections : 4;
        minSpeed = mMinSpeed;
        minSpeedTime = mMinSpeedTime;
    }
    CURL* easy = transfer->easy;
    const std::string url = JoinUrl(prefix.host, request.uri);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                     prefix.httpVersion >= 2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
    // Connecting gets at most 10 seconds: a timeout of 5 gives 5, while 60 or 0 gives 10. The
    // limit on the next line covers the whole attempt, and 0 sets none.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout ? std::min<uint32_t>(timeout, 10) : 10));
    if (timeout) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout));
    // The limit is divided by the number of slots, not by the transfers running: 1000000 with 4
    // slots gives each 250000, even when one runs alone. At least 1 is passed, because curl takes
    // 0 as no limit.
    if (maxSpeed)
        curl_easy_setopt(easy, CURLOPT_MAX_RECV_SPEED_LARGE,
                         static_cast<curl_off_t>(std::max<uint32_t>(maxSpeed / slots, 1)));
    if (minSpeed && minSpeedTime) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(minSpeed));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(minSpeedTime));
    }
    // An open range from the first missing byte: with 1000 bytes on disk it is "1000-". An empty
    // file is requested without a range.
    const std::string range = std::to_string(transfer->offset) + "-";
    if (transfer->offset > 0) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // copied by curl
    transfer->job = std::move(aJob);
    curl_multi_add_handle(static_cast<CURLM*>(aMulti), easy);
    mTransfers.push_back(std::move(transfer));
}

void FileDownloader::FinishAttempt(void* aMulti, Transfer* aTransfer, int aCurlCode) {
    curl_multi_remove_handle(static_cast<CURLM*>(aMulti), aTransfer->easy);
    long status = 0;
    curl_easy_getinfo(aTransfer->easy, CURLINFO_RESPONSE_CODE, &status);
    // Closed before the checksum, the rename or a removal below deals with the file by its name.
    std::fclose(aTransfer->out);
    aTransfer->out = nullptr;
    auto job = std::move(aTransfer->job);
    const auto& request = job->request;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - aTransfer->began);
    std::string host;
    {
        std::lock_guard guard(mLock);
        host = mPrefixes[aTransfer->prefix].host;
    }
    // Builds the report line for the callback. The try number counts from 1, and the error field
    // is left out on success. The resumed field is 0 when the server sent the whole file, because
    // Write reset the offset.
    auto line = [&](int aCode, const std::string& aError) {
        return "|_|uri=" + request.uri + "|_|cdn=" + host + "|_|code=" + std::to_string(aCode) +
               "|_|http=" + std::to_string(status) + "|_|bytes=" + std::to_string(aTransfer->bytes) +
               "|_|resumed=" + std::to_string(aTransfer->offset) + "|_|ms=" + std::to_string(elapsed.count()) +
               "|_|try=" + std::to_string(job->attempt + 1) + (aError.empty() ? "" : "|_|error=" + aError);
    };
    auto failedLately = [&](bool aFailed) {
        std::lock_guard guard(mLock);
        if (aFailed)
            mFailedLately.insert(aTransfer->prefix);
        else
            mFailedLately.erase(aTransfer->prefix);
    };
    std::error_code error;
    // Checked first, since curl reports the aborted write as an error of its own. Another prefix
    // would not help against a local failure, so the job ends here without a retry.
    if (aTransfer->writeFailed) {
        End(std::move(job), kDownloadLocalFile, line(kDownloadLocalFile, "cannot write the temporary file"));
        return;
    }
    if (aCurlCode == CURLE_HTTP_RETURNED_ERROR) {
        // A server that answers, even with an error status, was reached, so its prefix is not put
        // last for new jobs. The job itself still goes on to the next prefix in its plan.
        failedLately(false);
        // A range past the end: what the temporary file holds is not the start of this file.
        if (status == 416) fs::remove(request.tmp, error);
        Retry(std::move(job), kDownloadHttpStatus, line(kDownloadHttpStatus, "HTTP status"));
        return;
    }
    if (aCurlCode != CURLE_OK) {
        failedLately(true);  // the bytes so far stay in the temporary file for the next attempt
        Retry(std::move(job), kDownloadTransfer, line(kDownloadTransfer, curl_easy_strerror(CURLcode(aCurlCode))));
        return;
    }
    failedLately(false);
    // An empty checksum skips the test. A file that cannot be read gives an empty MD5 and so
    // counts as a mismatch.
    if (!request.checksum.empty() && FileMd5(request.tmp) != Lower(request.checksum)) {
        // Without this the next attempt would resume after the wrong bytes and fail the test
        // again.
        fs::remove(request.tmp, error);
        Retry(std::move(job), kDownloadChecksum, line(kDownloadChecksum, "checksum mismatch"));
        return;
    }
    SyncFile(request.tmp);
    // The final name appears only once the content is complete and checked, and an older file of
    // that name is replaced in one step. A failed rename ends the job, and the temporary file
    // stays.
    fs::rename(request.tmp, request.file, error);
    if (error) {
        End(std::move(job), kDownloadLocalFile, line(kDownloadLocalFile, error.message()));
        return;
    }
    End(std::move(job), kDownloadOk, line(kDownloadOk, ""));
}

void FileDownloader::Retry(std::unique_ptr<Job> aJob, int aCode, const std::string& aLine) {
    ++aJob->attempt;
    // Each prefix is tried retries + 1 times: 2 prefixes and 1 retry give 4 attempts, and the
    // fourth failure is final.
    if (aJob->attempt >= aJob->plan.size() * (static_cast<size_t>(aJob->request.retries) + 1)) {
        End(std::move(aJob), aCode, aLine);
        return;
    }
    // An interim report: the job goes on and its paths stay claimed. It is sent before mLock is
    // taken.
    aJob->request.callback(aJob->request.context, aJob->request.uri.c_str(), kDownloadReport, aLine.c_str());
    std::lock_guard guard(mLock);
    mWaiting.push_front(std::move(aJob));
}

void FileDownloader::End(std::unique_ptr<Job> aJob, int aCode, const std::string& aLine) {
    const auto& request = aJob->request;
    // Released before the callback, so that the callback can ask for the same files again at once.
    // The texts passed to it live only until it returns, because the job is destroyed with this
    // call.
    PathClaims::Get().Release(request.tmp, request.file);
    request.callback(request.context, request.uri.c_str(), aCode, aLine.c_str());
}

void FileDownloader::PauseAll(void* aMulti) {
    // Paused transfers are dropped, not held open: their bytes stay in the temporary files and the
    // same attempt resumes from them once downloading is on again.
    std::lock_guard guard(mLock);
    for (auto& transfer : mTransfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(aMulti), transfer->easy);
        // The attempt count is not raised, so a pause uses up none of the job's retries.
        mWaiting.push_front(std::move(transfer->job));
    }
    mTransfers.clear();
}

void FileDownloader::EndEverything(void* aMulti) {
    std::vector<std::unique_ptr<Job>> jobs;
    for (auto& transfer : mTransfers) {
        if (aMulti) curl_multi_remove_handle(static_cast<CURLM*>(aMulti), transfer->easy);
        jobs.push_back(std::move(transfer->job));
    }
    mTransfers.clear();  // closes the temporary files: what they hold stays for resuming
    {
        std::lock_guard guard(mLock);
        for (auto& job : mWaiting) jobs.push_back(std::move(job));
        mWaiting.clear();
    }
    // The jobs are gathered first and ended with the lock released. Their temporary files remain,
    // so a later request with the same temporary path can resume.
    for (auto& job : jobs) End(std::move(job), kDownloadCancelled, "");
}

void FileDownloader::UpdateSpeed() {
    const auto now = std::chrono::steady_clock::now();
    // The samples cover about the last second, and the newest one always stays. With 400000 bytes
    // received since the oldest sample, taken 0.8 seconds ago, the speed is 500000 bytes per
    // second.
    mSamples.emplace_back(now, mReceived);
    while (mSamples.size() > 1 && now - mSamples.front().first > std::chrono::seconds(1)) mSamples.pop_front();
    const auto span = std::chrono::duration<double>(now - mSamples.front().first).count();
    // A span of 0.05 seconds or less is too short for a useful figure and could be 0 as a divisor,
    // so the speed is then given as 0.
    mSpeed = span > 0.05 ? static_cast<int>((mReceived - mSamples.front().second) / span) : 0;
}

}  // namespace DesktopSdk
