#pragma once

#include <memory>

#include "base/Markers.h"
#include "base/Object.h"

namespace Skeleton {

class Animation;

/// One animation playing on a track of an AnimationState: its time, speed, loop flag and the mix
/// from the entry it replaced. Main thread.
class TrackEntry : public Engine::Object {
public:
    QV_NO_SCRIPT TrackEntry(std::shared_ptr<::Skeleton::Animation> aAnimation, int aTrackIndex, bool aLoop)
        : mAnimation(std::move(aAnimation)), mTrackIndex(aTrackIndex), mLoop(aLoop) {}

    QV_PROPERTY std::shared_ptr<::Skeleton::Animation> Animation() const { return mAnimation; }
    QV_PROPERTY int TrackIndex() const { return mTrackIndex; }
    QV_PROPERTY bool Loop() const { return mLoop; }
    QV_PROPERTY void Loop(bool aLoop) { mLoop = aLoop; }
    /// Multiplies the state's delta time; 0 holds the pose. Default 1.
    QV_PROPERTY float TimeScale() const { return mTimeScale; }
    QV_PROPERTY void TimeScale(float aScale) { mTimeScale = aScale; }
    /// Seconds since the entry started, scaled by TimeScale; past the end for a looping entry.
    QV_PROPERTY float TrackTime() const { return mTrackTime; }
    QV_PROPERTY void TrackTime(float aTime);
    /// Seconds over which the entry fades in over the one it replaced; 0 replaces it at once.
    QV_PROPERTY float MixDuration() const { return mMixDuration; }
    QV_PROPERTY void MixDuration(float aSeconds) { mMixDuration = aSeconds; }
    QV_PROPERTY float MixTime() const { return mMixTime; }
    /// The entry being faded out while this one fades in; null when no mix runs.
    QV_PROPERTY std::shared_ptr<TrackEntry> MixingFrom() const { return mMixingFrom; }
    /// Animation time of the first and the last pose, in seconds: 0 and the animation's duration.
    QV_PROPERTY float AnimationStart() const { return 0; }
    QV_PROPERTY float AnimationEnd() const;
    /// The animation time shown: the track time wrapped for a looping entry, held at the end otherwise.
    QV_PROPERTY float AnimationTime() const;
    /// True once the track time has reached the end at least once.
    QV_PROPERTY bool IsComplete() const { return mTrackTime >= AnimationEnd(); }

private:
    friend class AnimationState;

    std::shared_ptr<::Skeleton::Animation> mAnimation;
    int mTrackIndex;
    bool mLoop;
    float mTimeScale = 1;
    float mTrackTime = 0;
    float mMixDuration = 0;
    float mMixTime = 0;
    std::shared_ptr<TrackEntry> mMixingFrom;
    // Set when the track time was moved from outside: events between the old and new time are skipped.
    bool mJumped = false;
    bool mCompleted = false;
};

}  // namespace Skeleton
