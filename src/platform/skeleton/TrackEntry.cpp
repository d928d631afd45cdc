#include "platform/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Animation.h"

namespace Skeleton {

void TrackEntry::TrackTime(float aTime) {
    mTrackTime = aTime;
    mJumped = true;
    mCompleted = mTrackTime >= AnimationEnd() && !mLoop;
}

float TrackEntry::AnimationEnd() const { return mAnimation ? mAnimation->Duration() : 0; }

float TrackEntry::AnimationTime() const {
    const float end = AnimationEnd();
    if (end <= 0) return 0;
    if (mLoop) {
        const float t = std::fmod(mTrackTime, end);
        // The end of a loop shows the last pose, as a paused entry at its end expects.
        if (t == 0 && mTrackTime > 0) return end;
        return t < 0 ? t + end : t;
    }
    return std::clamp(mTrackTime, 0.0f, end);
}

}  // namespace Skeleton
