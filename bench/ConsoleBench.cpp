// The developer console's cost to a frame while it is closed and captures nothing: the main thread's
// allocations over steady frames, counted by the shared allocation counter.
#include "AllocationCounter.h"
#include "Bench.h"
#include "host/devtools/console/UtilsConsole.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

using Tools::UtilsConsole;

constexpr int kFrames = 300;

/// Allocations over kFrames steady frames, plus one, with a closed console or with none.
double FrameAllocations(bool aConsole) {
    Engine::FrameLoop::Reset();
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(960, 540, true)) return 0;
    if (aConsole) {
        UtilsConsole::Init({}, false);
        UtilsConsole::LogEnabled(false);
    }
    for (int i = 0; i < 30; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
    long count = 0;
    {
        Engine::Testing::ThreadAllocationScope counting;
        for (int i = 0; i < kFrames; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
        count = counting.Count();
    }
    UtilsConsole::Instance = nullptr;
    Engine::FrameLoop::Reset();
    return static_cast<double>(count + 1);
}

}  // namespace

std::vector<Goal> ConsoleGoals() {
    return {
        {"allocations/300 frames+1: closed console vs none", 1.0, [] { return FrameAllocations(true); },
         [] { return FrameAllocations(false); }},
    };
}

}  // namespace Quorvalin::Bench
