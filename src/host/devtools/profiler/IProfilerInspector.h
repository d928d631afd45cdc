#pragma once

#include <string>
#include <vector>

#include "base/Object.h"
#include "host/devtools/profiler/ProfilerRecorderEntity.h"

namespace Quorvalin::Tools {

/// A reader of profiler figures: it names the samplers and counters it needs, and the proxy hands
/// back, for each, its index in the proxy's recorder lists (parallel to the names asked for).
class IProfilerInspector : public Engine::Object {
public:
    virtual std::vector<std::string> NeedProfilingSamplerArr() = 0;
    /// -1 marks a sampler that the engine does not know.
    virtual void UpdateProfilingSamplerIndex(const std::vector<int>& indexArr) = 0;
    virtual std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr() = 0;
    virtual void UpdateProfilerRecorderIndex(const std::vector<int>& indexArr) = 0;
};

}  // namespace Quorvalin::Tools
