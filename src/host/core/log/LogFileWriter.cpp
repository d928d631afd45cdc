#include "host/core/log/LogFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/Preferences.h"

namespace Quorvalin::Framework {
namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 2048;
constexpr const char* kBaseName = "game";
constexpr const char* kFatalKey = "LOG_HAS_FATAL";

std::tm LocalTime(std::time_t aTime) {
    std::tm parts{};
    localtime_r(&aTime, &parts);
    return parts;
}

std::string Strftime(std::time_t aTime, const char* aPattern) {
    std::tm parts = LocalTime(aTime);
    char text[64];
    size_t n = std::strftime(text, sizeof text, aPattern, &parts);
    return std::string(text, n);
}

bool IsDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }

int Digits(std::string_view aText, size_t aAt, size_t aCount) {
    int value = 0;
    for (size_t i = 0; i < aCount; ++i) value = value * 10 + (aText[aAt + i] - '0');
    return value;
}

/// "dddd.dd.dd-dd.dd.dd" starting at `aAt`.
bool StampShapeAt(std::string_view aText, size_t aAt) {
    static constexpr std::string_view kShape = "0000.00.00-00.00.00";
    if (aAt + kShape.size() > aText.size()) return false;
    for (size_t i = 0; i < kShape.size(); ++i) {
        char c = aText[aAt + i];
        if (kShape[i] == '0' ? !IsDigit(c) : c != kShape[i]) return false;
    }
    return true;
}

}  // namespace

LogFileWriter::LogFileWriter(std::recursive_mutex& aTextLock, Source aSource)
    : mTextLock(aTextLock), mSource(std::move(aSource)) {
    mPending.reserve(1024);
    mTaken.reserve(1024);
}

LogFileWriter::~LogFileWriter() { Stop(); }

void LogFileWriter::WriteLine(std::string_view aText) {
    std::lock_guard text(mTextLock);
    mPending.append(aText);
    mPending.push_back('\n');
}

std::string LogFileWriter::FilePath() {
    std::lock_guard guard(mWriterLock);
    return mFilePath;
}

void LogFileWriter::Start() {
    Stop();
    {
        std::lock_guard guard(mWriterLock);
        if (mFile < 0) OpenLocked();  // a write since the stop may have opened it already
    }
    {
        std::lock_guard guard(mLoopLock);
        mStopRequested = false;
    }
    mRunning = true;
    mThread = std::thread([this] { Loop(); });
}

void LogFileWriter::Stop() {
    {
        std::lock_guard guard(mLoopLock);
        mStopRequested = true;
    }
    mWake.notify_all();
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id()) mThread.join();
    mRunning = false;
    std::lock_guard guard(mWriterLock);
    DrainLocked(false);
    CloseLocked();
}

void LogFileWriter::Finish() {
    Stop();
    std::lock_guard guard(mWriterLock);
    if (mLastFilePath.empty()) return;
    {
        std::lock_guard text(mTextLock);
        if (mPending.empty() && mTaken.empty()) return;
    }
    mFile = ::open(mLastFilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (mFile < 0) return;
    DrainLocked(false);
    CloseLocked();
}

void LogFileWriter::Write() {
    std::lock_guard guard(mWriterLock);
    DrainLocked(true);
}

void LogFileWriter::Loop() {
    for (;;) {
        try {
            Write();
        } catch (...) {
            // Writing never ends logging: the text stays pending for the next period.
        }
        int interval = mSource.intervalMs ? mSource.intervalMs() : 1000;
        std::unique_lock lock(mLoopLock);
        if (mWake.wait_for(lock, std::chrono::milliseconds(interval > 0 ? interval : 1),
                           [this] { return mStopRequested; }))
            return;
    }
}

void LogFileWriter::DrainLocked(bool aOpen) {
    if (mFile < 0 && (!aOpen || !OpenLocked())) return;
    if (!FlushTakenLocked()) return;
    {
        std::lock_guard text(mTextLock);
        if (mPending.empty()) return;
        // The two buffers trade places, so the appenders wait only for a swap and neither grows anew.
        mTaken.swap(mPending);
    }
    mTakenDone = 0;
    FlushTakenLocked();
}

bool LogFileWriter::FlushTakenLocked() {
    while (mTakenDone < mTaken.size()) {
        size_t length = std::min(kChunk, mTaken.size() - mTakenDone);
        ssize_t written = ::write(mFile, mTaken.data() + mTakenDone, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (!mWriteFailing) {
                mWriteFailing = true;
                Engine::EngineLog::Warning("log file write failed, keeping the text for the next write: " +
                                           std::string(std::strerror(errno)));
            }
            return false;
        }
        mTakenDone += static_cast<size_t>(written);
    }
    mTaken.clear();
    mTakenDone = 0;
    mWriteFailing = false;
    return true;
}

bool LogFileWriter::OpenLocked() {
    std::string folder = mSource.folder ? mSource.folder() : std::string();
    if (folder.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    std::string path = folder + "/" + kBaseName + ".log";
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0) {
        std::string stamp = FormatStamp(info.st_mtime);
        int hadReports = Engine::Preferences::GetInt(kFatalKey, 0);
        Engine::Preferences::SetInt(kFatalKey, 0);
        std::string ending = hadReports == 1 ? ".log.wf" : ".log";
        std::string stem = folder + "/" + kBaseName + "_backup_" + stamp;
        // Two runs ending in the same second share a stamp: the later backup takes a number.
        std::string backup = stem + ending;
        for (int n = 1; fs::exists(backup, error); ++n) backup = stem + "_" + std::to_string(n) + ending;
        fs::rename(path, backup, error);
        // Said once while the folder refuses the file, not at every write period.
        if (error && !mOpenFailing)
            Engine::EngineLog::Warning("log file " + path + " could not become " + backup + ": " + error.message() +
                                       "; appending to it");
    }
    // Appending: should the move above have failed, the earlier text is kept, not truncated.
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
        if (!mOpenFailing) {
            mOpenFailing = true;
            Engine::EngineLog::Warning("log file " + path + " cannot be opened: " + std::strerror(errno));
        }
        return false;
    }
    mOpenFailing = false;
    mFile = file;
    mFilePath = path;
    mLastFilePath = path;
    std::string head = "Log file create, " + Strftime(std::time(nullptr), "%Y/%m/%d %H:%M:%S");
    WriteLine(head);
    return true;
}

void LogFileWriter::CloseLocked() {
    if (mFile >= 0) ::close(mFile);
    mFile = -1;
    mFilePath.clear();
}

LogFileWriter::Stamp LogFileWriter::FindStamp(std::string_view aName) {
    Stamp stamp;
    for (size_t at = 0; at < aName.size(); ++at) {
        if (!StampShapeAt(aName, at)) continue;
        stamp.found = true;
        std::tm parts{};
        parts.tm_year = Digits(aName, at, 4) - 1900;
        parts.tm_mon = Digits(aName, at + 5, 2) - 1;
        parts.tm_mday = Digits(aName, at + 8, 2);
        parts.tm_hour = Digits(aName, at + 11, 2);
        parts.tm_min = Digits(aName, at + 14, 2);
        parts.tm_sec = Digits(aName, at + 17, 2);
        parts.tm_isdst = -1;
        std::tm asked = parts;
        std::time_t time = std::mktime(&parts);
        // mktime folds month 13 into the next year; such a stamp is not a time.
        if (time != -1 && parts.tm_year == asked.tm_year && parts.tm_mon == asked.tm_mon &&
            parts.tm_mday == asked.tm_mday && parts.tm_min == asked.tm_min && parts.tm_sec == asked.tm_sec)
            stamp.time = time;
        return stamp;
    }
    return stamp;
}

std::string LogFileWriter::FormatStamp(std::time_t aTime) { return Strftime(aTime, "%Y.%m.%d-%H.%M.%S"); }

void LogFileWriter::Clean(const std::string& aFolder, int aDays) {
    if (aDays < 0) return;
    try {
        std::error_code error;
        if (!fs::is_directory(aFolder, error)) return;
        std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(aDays) * 86400;
        for (const auto& entry : fs::directory_iterator(aFolder)) {
            if (!entry.is_regular_file(error)) continue;
            Stamp stamp = FindStamp(entry.path().filename().string());
            if (!stamp.time || *stamp.time > limit) continue;
            fs::remove(entry.path(), error);
        }
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("doCleanLogFile failed. $") + e.what());
    }
}

}  // namespace Quorvalin::Framework
