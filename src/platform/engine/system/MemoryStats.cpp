#include "platform/engine/system/MemoryStats.h"

#include <malloc.h>

#if defined(QV_SANITIZED)
#include <cstddef>
// The sanitizer runtimes' allocator statistics.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

namespace Engine {

// Under a sanitizer the allocator is the sanitizer's own, and only it knows what is allocated.

int64_t MemoryStats::TotalAllocatedMemory() {
#if defined(QV_SANITIZED)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

int64_t MemoryStats::TotalReservedMemory() {
#if defined(QV_SANITIZED)
    return static_cast<int64_t>(__sanitizer_get_heap_size());
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.arena + info.hblkhd);
#endif
}

int64_t MemoryStats::TotalUnusedReservedMemory() { return TotalReservedMemory() - TotalAllocatedMemory(); }

}  // namespace Engine
