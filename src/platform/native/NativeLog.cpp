// The library's logger: messages go to the callback that the host installs with InitCLog.

#include <atomic>
#include <cstdio>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {
// Filters messages by a level and passes them to a callback, or to standard error when none is
// set. Both settings are atomics, so logging takes no lock.
std::atomic<QvNativeLogFunc> gCallback{nullptr};
std::atomic<int32_t> gLevel{kInfo};
}  // namespace

void Log(int32_t aLevel, const std::string& aMessage) {
    // With level 2, messages of 0 and 1 are dropped.
    if (aLevel < gLevel.load(std::memory_order_relaxed)) return;
    if (QvNativeLogFunc callback = gCallback.load(std::memory_order_acquire)) {
        callback(aLevel, aMessage.c_str());
        return;
    }
    static const char* const kWords[] = {"DEBUG", "INFO", "WARN", "FATAL"};
    const char* word = aLevel >= 0 && aLevel <= 3 ? kWords[aLevel] : "?";
    std::fprintf(stderr, "[native][%s]%s\n", word, aMessage.c_str());
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

void InitCLog(QvNativeLogFunc aCallback, int32_t aLevel) {
    // Stored before the callback's release, so a thread that acquires the new callback sees this
    // level too.
    gLevel.store(aLevel, std::memory_order_relaxed);
    gCallback.store(aCallback, std::memory_order_release);
}

// The level stays as it was.
void ResetCLog() { gCallback.store(nullptr, std::memory_order_release); }
