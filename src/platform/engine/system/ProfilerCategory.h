#pragma once

#include <cstdint>

namespace Engine {

/// The family a profiler counter belongs to; it names the counter together with the counter's own name.
enum class ProfilerCategory : uint16_t {
    Render = 0,    ///< draw calls, batches, geometry, frame and render times
    Scripts = 1,   ///< the component steps that run the scripts
    Memory = 2,    ///< process, allocator, script heap and graphics memory, in bytes
    Internal = 3,  ///< anything else
};

}  // namespace Engine
