// Counts allocations. A program that links `qv_allocation_counter` has its global operator new replaced
// by one that counts every allocation, program-wide and per thread.
#pragma once

namespace Engine::Testing {

/// Starts or stops counting the calling thread's allocations; each thread keeps its own count, so
/// threads of their own (the log writer's) stay out of it.
void CountThreadAllocations(bool aOn);
/// The calling thread's allocations while its counting was on, since the last reset.
long ThreadAllocations();
void ResetThreadAllocations();

/// Allocations of every thread since the program started.
long ProgramAllocations();

/// Counts the calling thread's allocations while it lives.
class ThreadAllocationScope {
public:
    ThreadAllocationScope() {
        ResetThreadAllocations();
        CountThreadAllocations(true);
    }
    ~ThreadAllocationScope() { CountThreadAllocations(false); }
    ThreadAllocationScope(const ThreadAllocationScope&) = delete;
    ThreadAllocationScope& operator=(const ThreadAllocationScope&) = delete;

    long Count() const { return ThreadAllocations(); }
};

}  // namespace Engine::Testing
