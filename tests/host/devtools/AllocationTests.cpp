// A closed console with capture off allocates nothing per frame: counted by a replaced global
// operator new (the shared allocation counter), over frames of a console drawn on the headless surface.
#include "AllocationCounter.h"
#include "ConsoleFixture.h"

namespace Quorvalin::Tools::Testing {
namespace {

class ConsoleAllocationTest : public ConsoleTest {
protected:
    long AllocationsOver(int aFrames) {
        Engine::Testing::ThreadAllocationScope counting;
        Frames(aFrames, 1.0 / 60);
        return counting.Count();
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
