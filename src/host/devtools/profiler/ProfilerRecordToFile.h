#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/devtools/profiler/ICustomProfilerData.h"
#include "host/devtools/profiler/IProfilerInspector.h"

namespace Quorvalin::Tools {

/// Writes one line per frame of profiler figures to a text file ("profiler.txt" in the log folder
/// when the console's shortcut or the automation server start it).
///
/// The file: line 1 the column names ("FrameTime", each counter's key, each sampler name, each
/// custom column) joined by commas; line 2 a flag per column, "1" for a column that has a value
/// and "0" for a sampler the engine does not know; line 3 the real time since start-up in seconds
/// and the Unix time in milliseconds, separated by a space; then per frame the real time since
/// start-up, each counter's value and each sampler's nanoseconds (-1 for an unknown one), each
/// followed by a space, and what each custom source appends. UTF-8, lines ended by a line feed.
///
/// Start, Stop and Update run on the main thread; lines go to one writer thread through a queue.
class ProfilerRecordToFile : public IProfilerInspector {
public:
    ~ProfilerRecordToFile() override;

    /// Registers with the proxy, ends a recording under way, truncates or creates `aPath` and
    /// starts writing. Throws when the file cannot be created; the recorder is then stopped.
    void Start(const std::string& aPath, const std::vector<ProfilerRecorderEntity>& needProfilerRecorderArr,
               const std::vector<std::string>& needProfilingSamplerArr,
               const std::vector<std::shared_ptr<ICustomProfilerData>>& customProfilerData = {});
    /// Ends the recording: every line already queued is written, then the file is closed. The
    /// recorder stays registered with the proxy.
    void Stop();
    /// Queues this frame's line while recording; the console calls it once a frame.
    void Update();
    QV_PROPERTY bool Running() const { return mRunning; }

    std::vector<std::string> NeedProfilingSamplerArr() override { return mNeedProfilingSamplerArr; }
    void UpdateProfilingSamplerIndex(const std::vector<int>& indexArr) override { mSamplerIndexArr = indexArr; }
    std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr() override { return mNeedProfilerRecorderArr; }
    void UpdateProfilerRecorderIndex(const std::vector<int>& indexArr) override {
        mProfilerRecorderIndexArr = indexArr;
    }

private:
    void Enqueue(std::string aLine);
    void WriteLoop(const std::string& aPath);

    std::vector<ProfilerRecorderEntity> mNeedProfilerRecorderArr;
    std::vector<std::string> mNeedProfilingSamplerArr;
    std::vector<std::shared_ptr<ICustomProfilerData>> mCustomProfilerData;
    std::vector<int> mProfilerRecorderIndexArr;
    std::vector<int> mSamplerIndexArr;
    bool mRunning = false;
    std::FILE* mFileWriter = nullptr;
    // The line queue and the writer's cancellation, shared with the writer thread.
    std::mutex mQueueLock;
    std::condition_variable mQueueSignal;
    std::deque<std::string> mLineQueue;
    bool mCancelToken = false;
    std::string sb;  // this frame's line, reused
    std::thread mTask;
};

}  // namespace Quorvalin::Tools
