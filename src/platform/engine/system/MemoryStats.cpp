#include "platform/engine/system/MemoryStats.h"

#include <malloc.h>

namespace Engine {

int64_t MemoryStats::TotalAllocatedMemory() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t MemoryStats::TotalReservedMemory() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.arena + info.hblkhd);
}

int64_t MemoryStats::TotalUnusedReservedMemory() { return TotalReservedMemory() - TotalAllocatedMemory(); }

}  // namespace Engine
