// A closed console with capture off allocates nothing per frame: counted by a replaced global
// operator new, over frames of a console drawn on the headless surface.
#include <cstdlib>
#include <new>

#include "ConsoleFixture.h"
#include "platform/engine/core/EngineLog.h"

// The replacement below pairs malloc with free, which GCC cannot see through inlined callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

}  // namespace

void* operator new(std::size_t aSize) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(aSize ? aSize : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t aSize) { return operator new(aSize); }
void operator delete(void* aPointer) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer) noexcept { std::free(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { std::free(aPointer); }
void operator delete[](void* aPointer, std::size_t) noexcept { std::free(aPointer); }

namespace Quorvalin::Tools::Testing {
namespace {

class ConsoleAllocationTest : public ConsoleTest {
protected:
    long AllocationsOver(int aFrames) {
        tAllocations = 0;
        tCounting = true;
        Frames(aFrames, 1.0 / 60);
        tCounting = false;
        return tAllocations;
    }
};

TEST_F(ConsoleAllocationTest, AClosedConsoleWithCaptureOffAllocatesNothingPerFrame) {
    UtilsConsole::Init({}, false);
    UtilsConsole::LogEnabled(false);
    Frames(20, 1.0 / 60);  // the frame-rate text settles
    const long without = [&] {
        // The same frames with the console's object switched off: what the rest of the frame costs.
        UtilsConsole::Instance->Owner()->SetActive(false);
        Frames(5, 1.0 / 60);
        const long count = AllocationsOver(120);
        UtilsConsole::Instance->Owner()->SetActive(true);
        Frames(20, 1.0 / 60);
        return count;
    }();
    EXPECT_EQ(AllocationsOver(120), without);
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
