#pragma once

#include <cstdint>
#include <string>

#include "base/Object.h"

namespace Engine {

/// A handle on one named sampler of the Profiler. Any thread may call these.
class ProfilerSampler : public Object {
public:
    explicit ProfilerSampler(std::string aName);

    QV_PROPERTY std::string Name() const { return mName; }
    void Begin() const;
    void End() const;
    /// Seconds sampled in the last finished frame.
    QV_PROPERTY double LastSeconds() const;
    /// Begin/End pairs in the last finished frame.
    QV_PROPERTY int LastCalls() const;
    /// Nanoseconds sampled in the last finished frame.
    QV_PROPERTY int64_t LastElapsedNanoseconds() const;
    /// Whether the engine has taken a sample of this name since the start (or the last reset).
    QV_PROPERTY bool Valid() const;

private:
    std::string mName;
};

}  // namespace Engine
