#pragma once

// Binding the platform SDK's entries by name: shared by the classes that call the library.

#include <atomic>

#include "platform/sdk/SdkEntries.h"

namespace detail {

/// The loaded library "duz_azo"; throws Engine::Error when it cannot be loaded, and tries again
/// on the next call.
void* SdkLibrary();
/// The entry `aName` of the library; throws Engine::Error when it is missing.
void* SdkEntry(const char* aName);

/// The entry `aName`, bound on first use and kept in `aSlot`.
template <class Fn>
Fn ResolveSdk(std::atomic<void*>& aSlot, const char* aName) {
    void* entry = aSlot.load(std::memory_order_acquire);
    if (!entry) {
        entry = SdkEntry(aName);
        aSlot.store(entry, std::memory_order_release);
    }
    return reinterpret_cast<Fn>(entry);
}

}  // namespace detail

// The entry of the same name, typed from its declaration in SdkEntries.h.
#define QV_SDK(name)                                                 \
    ([]() {                                                          \
        static std::atomic<void*> slot{nullptr};                     \
        return ::detail::ResolveSdk<decltype(&::name)>(slot, #name); \
    }())
