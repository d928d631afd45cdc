#pragma once

#include <cstdint>

#include "base/Markers.h"

namespace Engine {

/// What the process's allocator holds, in bytes, as the allocator itself counts it. Any thread.
class MemoryStats {
public:
    /// Bytes in blocks handed out and not yet freed.
    QV_PROPERTY static int64_t TotalAllocatedMemory();
    /// Bytes the allocator has taken from the system.
    QV_PROPERTY static int64_t TotalReservedMemory();
    /// Reserved and not handed out.
    QV_PROPERTY static int64_t TotalUnusedReservedMemory();
    /// Bytes of the process's memory resident in RAM, as the system counts them; 0 when it cannot say.
    QV_PROPERTY static int64_t ResidentMemory();
};

}  // namespace Engine
