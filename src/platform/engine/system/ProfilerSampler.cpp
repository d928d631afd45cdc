#include "platform/engine/system/ProfilerSampler.h"

#include "platform/engine/system/Profiler.h"

namespace Engine {

ProfilerSampler::ProfilerSampler(std::string aName) : mName(std::move(aName)) {}

void ProfilerSampler::Begin() const { Profiler::BeginSample(mName); }
void ProfilerSampler::End() const { Profiler::EndSample(mName); }
double ProfilerSampler::LastSeconds() const { return Profiler::LastSampleSeconds(mName); }
int ProfilerSampler::LastCalls() const { return Profiler::LastSampleCalls(mName); }

}  // namespace Engine
