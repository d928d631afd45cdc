#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/engine/system/ProfilerCategory.h"

namespace Engine {

/// Reads one profiler counter frame after frame: the counter's sum over the last finished frame.
///
/// The engine publishes these counters every frame (FrameLoop, the renderer, the script
/// environment): "Main Thread" and "Render Thread" (nanoseconds of the whole frame and of its
/// render step), the three script step times, the render counts, and the memory figures in bytes.
/// A counter that no part of the engine publishes reads 0. Any thread.
class ProfilerRecorder : public Object {
public:
    /// Recorder option: the oldest sample is overwritten when the capacity is full.
    static constexpr int WrapAroundWhenCapacityReached = 8;
    /// Recorder option: a frame's value is the sum of every sample it took.
    static constexpr int SumAllSamplesInFrame = 16;

    /// A running recorder of (`aCategory`, `aName`). The engine keeps the last finished frame only,
    /// so `aCapacity` beyond 1 and `aOptions` other than the two above change nothing.
    static std::shared_ptr<ProfilerRecorder> StartNew(ProfilerCategory aCategory, const std::string& aName,
                                                      int aCapacity = 1, int aOptions = SumAllSamplesInFrame);

    QV_NO_SCRIPT ProfilerRecorder(ProfilerCategory aCategory, std::string aName);
    ~ProfilerRecorder() override;

    QV_PROPERTY ProfilerCategory Category() const { return mCategory; }
    QV_PROPERTY std::string Name() const { return mName; }
    /// The counter's value in the last finished frame, rounded; 0 once disposed.
    QV_PROPERTY int64_t LastValue() const;
    /// False once disposed.
    QV_PROPERTY bool Valid() const { return !mDisposed; }
    void Dispose();

    /// Recorders alive and not disposed; the engine reads its costlier figures (memory) only while
    /// there is one.
    static int ActiveCount();

    /// "Render", "Scripts", "Memory" or "Internal".
    static std::string CategoryName(ProfilerCategory aCategory);

private:
    ProfilerCategory mCategory;
    std::string mName;
    bool mDisposed = false;
};

}  // namespace Engine
