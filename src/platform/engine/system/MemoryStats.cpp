#include "platform/engine/system/MemoryStats.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#if defined(QV_SANITIZED)
#include <cstddef>
// The sanitizer runtimes' allocator statistics.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_CHECKED 1
#endif
#endif
#if defined(QV_ADDRESS_CHECKED)
// The address checker's own: empties its quarantine of freed blocks and returns their pages.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace Engine {

// Under a sanitizer the allocator is the sanitizer's own, and only it knows what is allocated. The
// thread checker's keeps the pages of freed blocks: releasing them does nothing there.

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

void MemoryStats::ReleaseFreeMemory() {
#if defined(QV_ADDRESS_CHECKED)
    __sanitizer_purge_allocator();
#elif !defined(QV_SANITIZED)
    ::malloc_trim(0);
#endif
}

int64_t MemoryStats::ResidentMemory() {
    // /proc/self/statm: total and resident pages, read into a buffer on the stack so that a
    // per-frame reading allocates nothing.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = 0;
    char* end = nullptr;
    std::strtoll(text, &end, 10);
    const long long pages = std::strtoll(end, nullptr, 10);
    return static_cast<int64_t>(pages) * ::sysconf(_SC_PAGESIZE);
}

}  // namespace Engine
