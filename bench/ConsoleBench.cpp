// The developer console's cost to a frame while it is closed and captures nothing: the main thread's
// allocations over steady frames, counted by a replaced global operator new.
#include <cstdlib>
#include <new>

#include "Bench.h"
#include "host/devtools/console/UtilsConsole.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"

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
    tAllocations = 0;
    tCounting = true;
    for (int i = 0; i < kFrames; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
    tCounting = false;
    UtilsConsole::Instance = nullptr;
    Engine::FrameLoop::Reset();
    return static_cast<double>(tAllocations + 1);
}

}  // namespace

std::vector<Goal> ConsoleGoals() {
    return {
        {"allocations/300 frames+1: closed console vs none", 1.0, [] { return FrameAllocations(true); },
         [] { return FrameAllocations(false); }},
    };
}

}  // namespace Quorvalin::Bench
