/*
 * Passes each call to Profiler under the stored name and keeps no timing itself, so two handles
 * with one name share a sampler.
 */
#include "platform/engine/system/ProfilerSampler.h"

#include <cmath>

#include "platform/engine/system/Profiler.h"

namespace Engine {

ProfilerSampler::ProfilerSampler(std::string aName) : mName(std::move(aName)) {}

void ProfilerSampler::Begin() const { Profiler::BeginSample(mName); }
void ProfilerSampler::End() const { Profiler::EndSample(mName); }
double ProfilerSampler::LastSeconds() const { return Profiler::LastSampleSeconds(mName); }
int ProfilerSampler::LastCalls() const { return Profiler::LastSampleCalls(mName); }
// Rounds instead of cutting off: 0.0000015 s reads 1500.
int64_t ProfilerSampler::LastElapsedNanoseconds() const { return std::llround(LastSeconds() * 1e9); }
bool ProfilerSampler::Valid() const { return Profiler::HasSampler(mName); }

}  // namespace Engine
