/*
 * Collects named counters and timed samples for the current frame and publishes them when the
 * frame ends. Writers change the current maps, while the Last readers and LastFrame see only the
 * record that EndFrame copied out, so they never meet a half-finished frame. One lock guards all
 * the maps and the frame count; the enabled flag is atomic, so calls made while disabled return
 * without locking.
 */
#include "platform/engine/system/Profiler.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// Depth counts the Begin calls still open under the name, and began is the clock time of the
// outermost one.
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
    // The last finished frame. Entries are kept from frame to frame and overwritten, so that a frame
    // with the same counters and samplers as the one before it allocates nothing.
    std::map<std::string, ProfilerEntry, std::less<>> lastCounters;
    std::map<std::string, ProfilerEntry, std::less<>> lastSamples;
    int frames = 0;
};

ProfilerState& State() {
    static ProfilerState state;
    return state;
}

// The caller must hold the lock for the call and for as long as it uses the returned pointer,
// since EndFrame can change or erase the entry.
const ProfilerEntry* Last(const ProfilerState& aState, const std::string& aName, bool aSampler) {
    const auto& last = aSampler ? aState.lastSamples : aState.lastCounters;
    auto it = last.find(aName);
    return it == last.end() ? nullptr : &it->second;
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
    // Only the outermost Begin sets the start. Begins at 1.0 and 1.2 with Ends at 1.5 and 2.0 add
    // 1.0 second and one call. Depth belongs to the name, not the thread, so overlapping pairs on
    // two threads merge in the same way.
    if (sample.depth++ == 0) sample.began = now;
}

// Does not test the enabled flag, so a sample begun before profiling was turned off can still
// close and its depth returns to zero.
void Profiler::EndSample(const std::string& aName) {
    auto& s = State();
    // Read before taking the lock, so that waiting for it does not lengthen the sample.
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

bool Profiler::HasSampler(const std::string& aName) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.samples.find(aName) != s.samples.end();
}

std::vector<ProfilerEntry> Profiler::LastFrame() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    std::vector<ProfilerEntry> out;
    out.reserve(s.lastCounters.size() + s.lastSamples.size());
    for (const auto& [name, entry] : s.lastCounters) out.push_back(entry);
    for (const auto& [name, entry] : s.lastSamples) out.push_back(entry);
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
    for (auto& [name, value] : s.counters) {
        auto it = s.lastCounters.find(name);
        if (it == s.lastCounters.end()) it = s.lastCounters.emplace(name, ProfilerEntry{name, false, 0, 0}).first;
        it->second.value = value;
        // The counter stays in the map, so it is reported as 0 in later frames until it is set
        // again or Reset removes it.
        value = 0;
    }
    for (auto& [name, sample] : s.samples) {
        auto it = s.lastSamples.find(name);
        // An idle sampler leaves the last-frame record but stays in samples, where HasSampler
        // still finds it. One still open is kept: begun in frame 5 and ended in frame 6, it shows
        // 0 seconds and 0 calls for frame 5, and its whole time counts in frame 6.
        if (sample.calls == 0 && sample.depth == 0) {
            if (it != s.lastSamples.end()) s.lastSamples.erase(it);
            continue;
        }
        if (it == s.lastSamples.end()) it = s.lastSamples.emplace(name, ProfilerEntry{name, true, 0, 0}).first;
        it->second.value = sample.seconds;
        it->second.calls = sample.calls;
        sample.seconds = 0;
        sample.calls = 0;
    }
    ++s.frames;
}

// Open samples are forgotten too, so an EndSample that arrives afterwards finds no entry and is
// ignored.
void Profiler::Reset() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.counters.clear();
    s.samples.clear();
    s.lastCounters.clear();
    s.lastSamples.clear();
    s.frames = 0;
    s.enabled.store(true);
}

}  // namespace Engine
