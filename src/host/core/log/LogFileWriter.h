#pragma once

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/Markers.h"

namespace Quorvalin::Framework {

/// The log's pending text and the file "game.log" it drains into.
///
/// Lines are appended to the pending text under the text lock (owned by the caller, Log). A
/// periodic thread drains the text into the file every `WriteInterval` milliseconds; opening the
/// file moves an earlier "game.log" to "game_backup_<stamp>.log" (".log.wf" when that run queued
/// error reports), never over an existing backup. Stopping writes what is pending before closing,
/// so nothing logged before the stop is lost; what is logged after it is written by the next write
/// (into a new file) or, at the end of the process, at the end of the file closed last. A failed
/// write keeps its text for the next one.
///
/// Locks: the writer lock guards the file and the text taken out of the pending text; it may be
/// held while the text lock is taken, never the reverse.
class QV_NO_SCRIPT LogFileWriter {
public:
    /// Where the file goes and how often it is written; read each time they are needed.
    struct Source {
        std::function<std::string()> folder;  ///< empty: no file yet, the text stays pending
        std::function<int()> intervalMs;
    };

    LogFileWriter(std::recursive_mutex& aTextLock, Source aSource);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    /// The pending text; only under the text lock.
    std::string& Pending() { return mPending; }
    /// Appends `aText` and a line end under the text lock.
    void WriteLine(std::string_view aText);

    /// Opens the file (when a folder is known) and starts the periodic writer. A running writer is
    /// stopped first.
    void Start();
    /// Stops the periodic writer, writes the pending text and closes the file.
    void Stop();
    /// Stops, and writes what was logged since the last stop at the end of the file that it
    /// closed, without rotating it: the process ends, and this text has no later write to wait for.
    void Finish();
    /// Drains the pending text into the file, opening it first when it is closed.
    void Write();
    /// Whether the periodic writer runs.
    bool Running() const { return mRunning.load(); }
    /// The open file's path; empty while closed.
    std::string FilePath();

    /// The first "yyyy.MM.dd-HH.mm.ss" stamp in `aName` and its local time; none when there is no
    /// such text or it is not a valid time.
    struct Stamp {
        bool found = false;               ///< the text has the stamp's shape
        std::optional<std::time_t> time;  ///< the stamp's local time, when it is a valid one
    };
    static Stamp FindStamp(std::string_view aName);
    /// Local time `aTime` as "yyyy.MM.dd-HH.mm.ss".
    static std::string FormatStamp(std::time_t aTime);
    /// Deletes the stamped files of `aFolder` whose stamp is at or before now minus `aDays` days;
    /// nothing when `aDays` is negative. Failures go to the engine console only.
    static void Clean(const std::string& aFolder, int aDays);

private:
    bool OpenLocked();
    /// Writes the taken text; false, keeping the rest, when the file refuses it.
    bool FlushTakenLocked();
    void DrainLocked(bool aOpen);
    void CloseLocked();
    void Loop();

    std::recursive_mutex& mTextLock;
    Source mSource;
    std::string mPending;  // text lock

    std::mutex mWriterLock;
    std::string mTaken;  // writer lock: out of the pending text, not yet in the file
    size_t mTakenDone = 0;
    int mFile = -1;
    std::string mFilePath;
    std::string mLastFilePath;  // the file most recently open, kept after it is closed
    bool mWriteFailing = false;
    bool mOpenFailing = false;

    std::mutex mLoopLock;
    std::condition_variable mWake;
    bool mStopRequested = false;
    std::thread mThread;
    std::atomic<bool> mRunning{false};
};

}  // namespace Quorvalin::Framework
