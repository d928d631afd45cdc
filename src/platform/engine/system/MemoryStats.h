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
    /// Hands the pages of freed blocks back to the system. The allocator otherwise keeps them for
    /// reuse, up to tens of megabytes at the top of its heap once large blocks have come and gone,
    /// and they stay resident. Costs a walk of the free lists: call it after a large teardown.
    QV_NO_SCRIPT static void ReleaseFreeMemory();
};

}  // namespace Engine
