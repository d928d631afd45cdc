/*
 * Turns the names that inspectors ask for into shared lists of samplers and counter recorders, and
 * reads values back by position. Adding or removing an inspector leads to Update, which empties
 * both lists, refills them in registration order and hands out new indexes. An index therefore
 * holds only until the next rebuild, and readers must use the latest one they were given.
 */
#include "host/devtools/profiler/ProfilerProxy.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/ProfilerRecorder.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::Tools {

namespace {

/// Recorder options of every counter: wrap around when full, sum all samples of a frame.
constexpr int kRecorderOptions =
    Engine::ProfilerRecorder::WrapAroundWhenCapacityReached | Engine::ProfilerRecorder::SumAllSamplesInFrame;

}  // namespace

std::shared_ptr<ProfilerProxy> ProfilerProxy::Instance() {
    static const auto proxy = std::make_shared<ProfilerProxy>();
    return proxy;
}

void ProfilerProxy::AddInspector(const std::shared_ptr<IProfilerInspector>& inspector, bool aForceUpdate) {
    if (!inspector) return;
    // An expired entry locks to null, which cannot equal the non-null inspector checked above.
    const bool known = std::any_of(mInspectorArr.begin(), mInspectorArr.end(),
                                   [&](const auto& aHeld) { return aHeld.lock() == inspector; });
    if (known && !aForceUpdate) {
        Engine::EngineLog::Warning("already has inspector:" + inspector->ToString());
        return;
    }
    // A forced repeat keeps its existing place, so the inspector is not listed twice.
    if (!known) mInspectorArr.push_back(inspector);
    Update();
}

void ProfilerProxy::RemoveInspector(const std::shared_ptr<IProfilerInspector>& inspector) {
    auto it = std::find_if(mInspectorArr.begin(), mInspectorArr.end(),
                           [&](const auto& aHeld) { return aHeld.lock() == inspector; });
    if (it == mInspectorArr.end()) return;
    mInspectorArr.erase(it);
    Update();
}

void ProfilerProxy::Update() {
    mSamplerArr.clear();
    // Clearing the list only drops this proxy's references, so each recorder is disposed
    // explicitly first.
    for (const auto& recorder : mProfilerRecorderArr) recorder->Dispose();
    mProfilerRecorderArr.clear();
    std::erase_if(mInspectorArr, [](const auto& aHeld) { return aHeld.expired(); });
    // Copies: an inspector's own code runs below and may register or unregister.
    std::vector<std::shared_ptr<IProfilerInspector>> inspectors;
    // These strong references also keep the inspectors alive through both passes below.
    for (const auto& held : mInspectorArr)
        if (auto inspector = held.lock()) inspectors.push_back(std::move(inspector));

    for (const auto& inspector : inspectors) {
        std::vector<int> indexes;
        for (const std::string& name : inspector->NeedProfilingSamplerArr()) {
            auto sampler = std::make_shared<Engine::ProfilerSampler>(name);
            if (!sampler->Valid()) {
                // The placeholder keeps results parallel to the names: if the second of three
                // names is invalid and the list starts empty, the indexes are 0, -1, 1.
                indexes.push_back(-1);
                Engine::EngineLog::Warning("sampler:" + name + " not valid");
                continue;
            }
            indexes.push_back(static_cast<int>(mSamplerArr.size()));
            mSamplerArr.push_back(std::move(sampler));
        }
        inspector->UpdateProfilingSamplerIndex(indexes);
    }
    for (const auto& inspector : inspectors) {
        std::vector<int> indexes;
        for (const ProfilerRecorderEntity& entity : inspector->NeedProfilerRecorderArr()) {
            // Numbering continues across inspectors: after one that asked for three counters, the
            // next one's first index is 3.
            indexes.push_back(static_cast<int>(mProfilerRecorderArr.size()));
            mProfilerRecorderArr.push_back(
                Engine::ProfilerRecorder::StartNew(entity.Category, entity.Name, 1, kRecorderOptions));
        }
        inspector->UpdateProfilerRecorderIndex(indexes);
    }
}

int64_t ProfilerProxy::GetProfilerRecorderValue(int index) const {
    if (index < 0 || index >= static_cast<int>(mProfilerRecorderArr.size())) return 0;
    return mProfilerRecorderArr[index]->LastValue();
}

int64_t ProfilerProxy::GetSamplerElapsedNs(int index) const {
    // The -1 given for an unknown sampler is caught here, so it can be passed in unchecked.
    if (index < 0 || index >= static_cast<int>(mSamplerArr.size()) || !mSamplerArr[index]) return -1;
    return mSamplerArr[index]->LastElapsedNanoseconds();
}

// Expired entries stay listed until the next Update, so the list's size could be too high.
int ProfilerProxy::InspectorCount() const {
    return static_cast<int>(
        std::count_if(mInspectorArr.begin(), mInspectorArr.end(), [](const auto& aHeld) { return !aHeld.expired(); }));
}

}  // namespace Quorvalin::Tools
