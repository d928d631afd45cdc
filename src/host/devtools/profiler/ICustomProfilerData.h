#pragma once

#include <string>
#include <vector>

#include "base/Object.h"

namespace Quorvalin::Tools {

/// Extra columns of the profiler record file.
class ICustomProfilerData : public Engine::Object {
public:
    /// The columns' names, in order.
    virtual std::vector<std::string> GetProfilerDataNames() = 0;
    /// Appends this frame's values of the columns to `sb`.
    virtual void AddProfilerDataLine(std::string& sb) = 0;
};

}  // namespace Quorvalin::Tools
