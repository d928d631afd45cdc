/*
 * Records profiler figures to a text file without letting disk writes hold up the frame. Start
 * stores the request lists, registers with the proxy, queues three header lines and launches the
 * writer thread; Update then formats one line per call and hands it to Enqueue. WriteLoop is the
 * only consumer of the queue. mQueueLock guards the queue and the cancel flag, while the file
 * pointer is set before the thread starts and closed only after it has been joined.
 */
#include "host/devtools/profiler/ProfilerRecordToFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/Error.h"
#include "host/devtools/profiler/ProfilerProxy.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Tools {

// A std::thread that is still joinable when destroyed terminates the process, so the writer has to
// be joined here. The file test also covers a file opened without a thread to go with it.
ProfilerRecordToFile::~ProfilerRecordToFile() {
    if (mTask.joinable() || mFileWriter) Stop();
}

void ProfilerRecordToFile::Start(const std::string& aPath,
                                 const std::vector<ProfilerRecorderEntity>& needProfilerRecorderArr,
                                 const std::vector<std::string>& needProfilingSamplerArr,
                                 const std::vector<std::shared_ptr<ICustomProfilerData>>& customProfilerData) {
    mNeedProfilerRecorderArr = needProfilerRecorderArr;
    mNeedProfilingSamplerArr = needProfilingSamplerArr;
    mCustomProfilerData.clear();
    for (const auto& source : customProfilerData)
        if (source) mCustomProfilerData.push_back(source);
    // The request lists are stored first because the proxy reads them through the inspector's
    // methods. shared_from_this needs the recorder to be owned by a shared_ptr.
    ProfilerProxy::Instance()->AddInspector(std::static_pointer_cast<IProfilerInspector>(shared_from_this()), true);
    // The former writer must be finished before the path is opened, since the new recording may
    // truncate the same file.
    Stop();

    mFileWriter = std::fopen(aPath.c_str(), "wb");
    if (!mFileWriter) throw Engine::Error("cannot create " + aPath + ": " + std::strerror(errno));
    {
        std::lock_guard guard(mQueueLock);
        // Stop leaves the flag set; a writer started with it still set would quit as soon as the
        // queue ran empty.
        mCancelToken = false;
    }

    std::string names = "FrameTime";
    std::string flags = "1";
    for (size_t i = 0; i < mNeedProfilerRecorderArr.size(); ++i) {
        names += "," + mNeedProfilerRecorderArr[i].Key();
        // A missing or negative index gives "0" and the column stays, so with two counters of
        // which the second is unresolved the line reads "1,1,0".
        flags += i < mProfilerRecorderIndexArr.size() && mProfilerRecorderIndexArr[i] >= 0 ? ",1" : ",0";
    }
    for (size_t i = 0; i < mNeedProfilingSamplerArr.size(); ++i) {
        names += "," + mNeedProfilingSamplerArr[i];
        flags += i < mSamplerIndexArr.size() && mSamplerIndexArr[i] >= 0 ? ",1" : ",0";
    }
    for (const auto& source : mCustomProfilerData)
        for (const std::string& column : source->GetProfilerDataNames()) {
            names += "," + column;
            flags += ",1";
        }
    const auto unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    Enqueue(std::move(names));
    Enqueue(std::move(flags));
    // Pairs engine time with wall-clock time: if this line holds 10 s, a frame stamped 12.5 lies
    // 2500 ms after the Unix time given here.
    Enqueue(fmt::format("{} {}", Engine::Time::RealTimeSinceStartup(), unixMs));

    // The lambda copies the path, because the thread outlives the caller's reference.
    mTask = std::thread([this, aPath] { WriteLoop(aPath); });
    mRunning = true;
}

// Can be called repeatedly or before any Start: with no thread and no file it only resets the
// flags and empties the queue.
void ProfilerRecordToFile::Stop() {
    Engine::EngineLog::Info("ProfilerRecorder.Stop");
    mRunning = false;
    {
        std::lock_guard guard(mQueueLock);
        mCancelToken = true;
    }
    mQueueSignal.notify_all();
    // The writer drains what is queued before it ends, so the file holds every recorded frame.
    if (mTask.joinable()) mTask.join();
    {
        std::lock_guard guard(mQueueLock);
        mLineQueue.clear();  // only lines queued with no writer to take them
    }
    if (mFileWriter) {
        std::fflush(mFileWriter);
        std::fclose(mFileWriter);
        mFileWriter = nullptr;
    }
    Engine::EngineLog::Info("ProfilerRecorder.Stop Done");
}

void ProfilerRecordToFile::Update() {
    if (!mRunning) return;
    auto proxy = ProfilerProxy::Instance();
    sb.clear();
    fmt::format_to(std::back_inserter(sb), "{} ", static_cast<float>(Engine::Time::RealTimeSinceStartup()));
    // Values follow the order of the column names, and an unresolved index still takes its place,
    // so later columns do not shift.
    for (int index : mProfilerRecorderIndexArr)
        fmt::format_to(std::back_inserter(sb), "{} ", proxy->GetProfilerRecorderValue(index));
    for (int index : mSamplerIndexArr) fmt::format_to(std::back_inserter(sb), "{} ", proxy->GetSamplerElapsedNs(index));
    for (const auto& source : mCustomProfilerData) source->AddProfilerDataLine(sb);
    Enqueue(sb);
}

void ProfilerRecordToFile::Enqueue(std::string aLine) {
    {
        std::lock_guard guard(mQueueLock);
        mLineQueue.push_back(std::move(aLine));
    }
    mQueueSignal.notify_one();
}

void ProfilerRecordToFile::WriteLoop(const std::string& aPath) {
    // Read without the lock: the pointer was set before this thread started and does not change
    // until it is joined.
    std::FILE* file = mFileWriter;
    // A full disk is said once, and the rest of the recording is dropped. The stream buffers, so
    // the failure may show only when the last lines are flushed.
    bool failed = false;
    auto fail = [&] {
        failed = true;
        Engine::EngineLog::Error("profiler record " + aPath + " cannot be written: " + std::strerror(errno));
    };
    std::unique_lock lock(mQueueLock);
    for (;;) {
        mQueueSignal.wait(lock, [this] { return mCancelToken || !mLineQueue.empty(); });
        if (mLineQueue.empty()) break;  // cancelled, and nothing left to write
        std::string line = std::move(mLineQueue.front());
        mLineQueue.pop_front();
        // The lock is released during the write, so Enqueue does not wait for the disk.
        lock.unlock();
        line += '\n';
        // After a failure lines are still taken off the queue but not written, so it does not grow
        // for the rest of the recording.
        if (!failed && std::fwrite(line.data(), 1, line.size(), file) != line.size()) fail();
        lock.lock();
    }
    lock.unlock();
    if (!failed && std::fflush(file) != 0) fail();
    Engine::EngineLog::Info("ProfilerRecorder.Loop exit");
}

}  // namespace Quorvalin::Tools
