#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Object.h"
#include "host/devtools/profiler/IProfilerInspector.h"
#include "platform/engine/system/ProfilerRecorder.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::Tools {

/// Owns the engine's profiler recorders for every inspector. Each registration change disposes
/// every counter recorder and starts them anew, one per request, so two inspectors that ask for
/// the same counter get two recorders. Inspectors are held weakly: one that is gone is skipped.
/// Main thread only.
class ProfilerProxy : public Engine::Object {
public:
    /// The one proxy, made on first use; it lives for the process.
    static std::shared_ptr<ProfilerProxy> Instance();

    /// Registers `inspector` (appended) and rebuilds. An inspector already registered is rebuilt
    /// anyway with `aForceUpdate`; without it the warning "already has inspector:..." is logged
    /// and nothing changes.
    void AddInspector(const std::shared_ptr<IProfilerInspector>& inspector, bool aForceUpdate);
    /// Unregisters `inspector` and rebuilds, when it was registered.
    void RemoveInspector(const std::shared_ptr<IProfilerInspector>& inspector);
    /// Rebuilds every recorder and hands each inspector its indexes.
    void Update();

    /// The last frame's value of counter recorder `index`; 0 for an index out of range.
    int64_t GetProfilerRecorderValue(int index) const;
    /// Nanoseconds of sampler recorder `index` in the last frame; -1 for an index out of range.
    int64_t GetSamplerElapsedNs(int index) const;

    QV_PROPERTY int InspectorCount() const;

private:
    std::vector<std::shared_ptr<Engine::ProfilerSampler>> mSamplerArr;
    std::vector<std::shared_ptr<Engine::ProfilerRecorder>> mProfilerRecorderArr;
    std::vector<std::weak_ptr<IProfilerInspector>> mInspectorArr;
};

}  // namespace Quorvalin::Tools
