#pragma once

#include <string>
#include <vector>

#include "host/devtools/profiler/ICustomProfilerData.h"

namespace Quorvalin::Tools {

/// The record file's two asset columns: the runtime bundles and assets that the asset facade's
/// store holds (0 and 0 before the facade exists).
class CustomProfiler : public ICustomProfilerData {
public:
    /// {"BundleCount", "AssetCount"}.
    std::vector<std::string> GetProfilerDataNames() override;
    /// Appends the bundle count, a space and the asset count.
    void AddProfilerDataLine(std::string& sb) override;
};

}  // namespace Quorvalin::Tools
