#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"
#include "platform/engine/system/ProfilerEntry.h"

namespace Engine {

/// Named per-frame counters and samplers, and the record of the last finished frame.
///
/// Counters start each frame at 0; Set and Add change the current frame's value. A sampler sums
/// the time between its Begin and End calls, read from the engine clock, and counts the pairs.
/// When the frame ends, the values move to the last-frame record that readers see. Nothing is
/// recorded while disabled. Any thread may call these.
class Profiler {
public:
    /// Default true.
    QV_PROPERTY static bool Enabled();
    QV_PROPERTY static void Enabled(bool aEnabled);

    static void SetCounter(const std::string& aName, double aValue);
    static void AddCounter(const std::string& aName, double aDelta);
    /// The counter's value in the last finished frame; 0 when it had none.
    static double LastCounter(const std::string& aName);

    /// Begins a sample; pairs of one name may nest, and only the outermost pair counts.
    static void BeginSample(const std::string& aName);
    /// Ends the sample begun last under this name; ignored when none is open.
    static void EndSample(const std::string& aName);
    /// Seconds sampled under this name in the last finished frame.
    static double LastSampleSeconds(const std::string& aName);
    static int LastSampleCalls(const std::string& aName);
    /// Whether a sample of this name was begun since the start or the last reset.
    static bool HasSampler(const std::string& aName);

    /// Every counter and sampler of the last finished frame, by name.
    static std::vector<ProfilerEntry> LastFrame();
    /// Number of frames finished since the start or the last reset.
    static int FrameIndex();

    /// Ends the frame's record; the frame loop calls it.
    QV_NO_SCRIPT static void EndFrame();
    QV_NO_SCRIPT static void Reset();
};

}  // namespace Engine
