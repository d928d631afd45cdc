/*
 * Keeps a category and a counter name per recorder and asks Profiler for the value by name at each
 * read; the category takes no part in that lookup. An atomic count shared by the recorders goes up
 * in the constructor and down at the first Dispose.
 */
#include "platform/engine/system/ProfilerRecorder.h"

#include <atomic>
#include <cmath>

#include "platform/engine/system/Profiler.h"

namespace Engine {
namespace {

std::atomic<int> gActive{0};

}  // namespace

std::shared_ptr<ProfilerRecorder> ProfilerRecorder::StartNew(ProfilerCategory aCategory, const std::string& aName, int,
                                                             int) {
    return std::make_shared<ProfilerRecorder>(aCategory, aName);
}

ProfilerRecorder::ProfilerRecorder(ProfilerCategory aCategory, std::string aName)
    : mCategory(aCategory), mName(std::move(aName)) {
    ++gActive;
}

ProfilerRecorder::~ProfilerRecorder() { Dispose(); }

void ProfilerRecorder::Dispose() {
    // The destructor calls this again after a manual Dispose; a second pass would lower the count
    // twice for one recorder.
    if (mDisposed) return;
    mDisposed = true;
    --gActive;
}

int ProfilerRecorder::ActiveCount() { return gActive.load(); }

int64_t ProfilerRecorder::LastValue() const {
    if (mDisposed) return 0;
    return std::llround(Profiler::LastCounter(mName));
}

std::string ProfilerRecorder::CategoryName(ProfilerCategory aCategory) {
    switch (aCategory) {
        case ProfilerCategory::Render:
            return "Render";
        case ProfilerCategory::Scripts:
            return "Scripts";
        case ProfilerCategory::Memory:
            return "Memory";
        case ProfilerCategory::Internal:
            break;
    }
    return "Internal";
}

}  // namespace Engine
