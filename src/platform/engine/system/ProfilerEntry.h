#pragma once

#include <string>

namespace Engine {

/// One counter or sampler as the last finished frame left it.
struct ProfilerEntry {
    std::string name;
    /// True for a sampler, false for a counter.
    bool sampler = false;
    /// The counter's value, or the sampler's seconds between Begin and End over the frame.
    double value = 0;
    /// Completed Begin/End pairs of a sampler in the frame; 0 for a counter.
    int calls = 0;
};

}  // namespace Engine
