// Frame costs: components that take no frame step must cost a frame nothing.
#include <chrono>
#include <memory>
#include <vector>

#include "Bench.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

/// Takes no step at all.
class Inert : public Engine::Component {};

/// Takes the frame step, so a frame has some work besides its fixed costs.
class Busy : public Engine::Component {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

constexpr int kFrames = 2000;

double FrameTime(int aInert) {
    Engine::FrameLoop::Reset();
    std::vector<std::shared_ptr<Engine::SceneObject>> keep;
    for (int i = 0; i < 64; ++i) {
        keep.push_back(std::make_shared<Engine::SceneObject>("busy"));
        keep.back()->Add<Busy>();
    }
    for (int i = 0; i < aInert; ++i) {
        keep.push_back(std::make_shared<Engine::SceneObject>("inert"));
        keep.back()->Add<Inert>();
    }
    for (int i = 0; i < 3; ++i) Engine::FrameLoop::RunFrame(0.016);  // steps learn who takes them
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) Engine::FrameLoop::RunFrame(0.016);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    Engine::FrameLoop::Reset();
    return ns / kFrames;
}

}  // namespace

std::vector<Goal> EngineGoals() {
    return {
        {"frame with 10,000 step-less components vs without them", 1.1, [] { return FrameTime(10000); },
         [] { return FrameTime(0); }},
    };
}

}  // namespace Quorvalin::Bench
