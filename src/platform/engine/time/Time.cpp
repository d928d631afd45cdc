#include "platform/engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {
namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The steady clock counts from an unspecified point (the machine's start, on Linux): real time
// since start-up counts from the program's loading, before the window, the scripts and the first
// frame. Still 0 for a use from another file's statics, which then counts from that use.
const double gLoaded = SteadySeconds();

struct TimeState {
    std::function<double()> clock;
    double clockStart = gLoaded > 0 ? gLoaded : SteadySeconds();
    float delta = 0;
    float unscaledDelta = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    int maxSteps = 8;
    float maxDelta = 1.0f / 3.0f;
    bool inPhysics = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::DeltaTime() { return State().inPhysics ? State().fixedDelta : State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::GameTime() { return State().gameTime; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealTimeSinceStartup() { return ClockNow() - State().clockStart; }
int Time::FrameCount() { return State().frameCount; }

float Time::TimeScale() { return State().timeScale; }
void Time::TimeScale(float aScale) { State().timeScale = std::max(0.0f, aScale); }

float Time::FixedDeltaTime() { return State().fixedDelta; }
void Time::FixedDeltaTime(float aSeconds) {
    if (aSeconds > 0) State().fixedDelta = aSeconds;
}

int Time::MaxPhysicsSteps() { return State().maxSteps; }
void Time::MaxPhysicsSteps(int aSteps) { State().maxSteps = std::max(1, aSteps); }

float Time::MaximumDeltaTime() { return State().maxDelta; }
void Time::MaximumDeltaTime(float aSeconds) {
    if (aSeconds > 0) State().maxDelta = aSeconds;
}

bool Time::InPhysicsStep() { return State().inPhysics; }

void Time::SetClock(std::function<double()> aClock) {
    auto& s = State();
    double before = RealTimeSinceStartup();
    s.clock = std::move(aClock);
    // Real time since start-up keeps its value across the change.
    s.clockStart = ClockNow() - before;
}

double Time::ClockNow() {
    const auto& clock = State().clock;
    return clock ? clock() : SteadySeconds();
}

void Time::Restart() {
    auto& s = State();
    auto clock = std::move(s.clock);
    s = TimeState();
    s.clock = std::move(clock);
    s.clockStart = ClockNow();
}

void Time::BeginFrame(double aUnscaledDelta) {
    auto& s = State();
    s.unscaledDelta = static_cast<float>(aUnscaledDelta);
    s.delta = static_cast<float>(aUnscaledDelta * s.timeScale);
    s.unscaledTime += aUnscaledDelta;
    s.gameTime += aUnscaledDelta * s.timeScale;
    ++s.frameCount;
}

void Time::BeginPhysicsStep() { State().inPhysics = true; }

void Time::EndPhysicsSteps() { State().inPhysics = false; }

}  // namespace Engine
