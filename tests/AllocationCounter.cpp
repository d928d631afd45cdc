/*
 * Replaces global operator new and delete with counting versions over malloc and free. Both
 * counting functions add to an atomic program total, and to the calling thread's own count while
 * its flag is on. The flag and that count are thread-local, so they need no lock and one thread
 * cannot disturb another's measurement.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free, which GCC cannot see through inlined callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Initialised with a constant, so it is ready before dynamic initialisation starts and allocations
// made by other static objects are counted too.
std::atomic<long> gProgramAllocations{0};
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

}  // namespace

void* operator new(std::size_t aSize) {
    // Relaxed order is enough: the total is only a number, and no other data is published through
    // it.
    gProgramAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tCounting) ++tAllocations;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(aSize ? aSize : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array allocation counts once.
void* operator new[](std::size_t aSize) { return operator new(aSize); }
// The nothrow forms too: a library may free with plain delete what it took with them.
void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept {
    gProgramAllocations.fetch_add(1, std::memory_order_relaxed);
    if (tCounting) ++tAllocations;
    return std::malloc(aSize ? aSize : 1);
}
void* operator new[](std::size_t aSize, const std::nothrow_t& aTag) noexcept { return operator new(aSize, aTag); }
void operator delete(void* aPointer, const std::nothrow_t&) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer, const std::nothrow_t&) noexcept { std::free(aPointer); }
void operator delete(void* aPointer) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer) noexcept { std::free(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer, std::size_t) noexcept { std::free(aPointer); }

namespace Engine::Testing {

void CountThreadAllocations(bool aOn) { tCounting = aOn; }
long ThreadAllocations() { return tAllocations; }
void ResetThreadAllocations() { tAllocations = 0; }
long ProgramAllocations() { return gProgramAllocations.load(std::memory_order_relaxed); }

}  // namespace Engine::Testing
