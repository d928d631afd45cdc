#include "platform/engine/system/Profiler.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

struct Sample {
    double seconds = 0;
    int calls = 0;
    int depth = 0;
    double began = 0;
};

struct ProfilerState {
    std::mutex lock;
    std::atomic<bool> enabled{true};
    std::map<std::string, double> counters;
    std::map<std::string, Sample> samples;
    std::map<std::string, ProfilerEntry> last;
    int frames = 0;
};

ProfilerState& State() {
    static ProfilerState state;
    return state;
}

const ProfilerEntry* Last(const ProfilerState& aState, const std::string& aName, bool aSampler) {
    auto it = aState.last.find((aSampler ? "s:" : "c:") + aName);
    return it == aState.last.end() ? nullptr : &it->second;
}

}  // namespace

bool Profiler::Enabled() { return State().enabled.load(); }
void Profiler::Enabled(bool aEnabled) { State().enabled.store(aEnabled); }

void Profiler::SetCounter(const std::string& aName, double aValue) {
    auto& s = State();
    if (!s.enabled.load()) return;
    std::lock_guard guard(s.lock);
    s.counters[aName] = aValue;
}

void Profiler::AddCounter(const std::string& aName, double aDelta) {
    auto& s = State();
    if (!s.enabled.load()) return;
    std::lock_guard guard(s.lock);
    s.counters[aName] += aDelta;
}

double Profiler::LastCounter(const std::string& aName) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    const ProfilerEntry* e = Last(s, aName, false);
    return e ? e->value : 0;
}

void Profiler::BeginSample(const std::string& aName) {
    auto& s = State();
    if (!s.enabled.load()) return;
    const double now = Time::ClockNow();
    std::lock_guard guard(s.lock);
    Sample& sample = s.samples[aName];
    if (sample.depth++ == 0) sample.began = now;
}

void Profiler::EndSample(const std::string& aName) {
    auto& s = State();
    const double now = Time::ClockNow();
    std::lock_guard guard(s.lock);
    auto it = s.samples.find(aName);
    if (it == s.samples.end() || it->second.depth == 0) return;
    Sample& sample = it->second;
    if (--sample.depth > 0) return;
    sample.seconds += now - sample.began;
    ++sample.calls;
}

double Profiler::LastSampleSeconds(const std::string& aName) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    const ProfilerEntry* e = Last(s, aName, true);
    return e ? e->value : 0;
}

int Profiler::LastSampleCalls(const std::string& aName) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    const ProfilerEntry* e = Last(s, aName, true);
    return e ? e->calls : 0;
}

std::vector<ProfilerEntry> Profiler::LastFrame() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    std::vector<ProfilerEntry> out;
    out.reserve(s.last.size());
    for (const auto& [key, entry] : s.last) out.push_back(entry);
    return out;
}

int Profiler::FrameIndex() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.frames;
}

void Profiler::EndFrame() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.last.clear();
    for (auto& [name, value] : s.counters) {
        s.last["c:" + name] = ProfilerEntry{name, false, value, 0};
        value = 0;
    }
    for (auto& [name, sample] : s.samples) {
        if (sample.calls == 0 && sample.depth == 0) continue;
        s.last["s:" + name] = ProfilerEntry{name, true, sample.seconds, sample.calls};
        sample.seconds = 0;
        sample.calls = 0;
    }
    ++s.frames;
}

void Profiler::Reset() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.counters.clear();
    s.samples.clear();
    s.last.clear();
    s.frames = 0;
    s.enabled.store(true);
}

}  // namespace Engine
