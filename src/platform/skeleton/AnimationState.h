#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Event.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "platform/skeleton/SkeletonEvent.h"

namespace Skeleton {

class Animation;
class Skeleton;
class SkeletonData;
class TrackEntry;

/// Plays animations on numbered tracks, each track holding one current TrackEntry that may fade in
/// over the entry it replaced; higher tracks are applied over lower ones.
///
/// Notices: OnStart when an entry is set, OnEnd when it is replaced or cleared, OnComplete each time
/// its track time reaches the end of its animation (every loop), OnEvent for every user event its
/// time passes. They are sent after the call that caused them has finished its own work, in the
/// order they arose, so a handler may set or clear tracks. Main thread.
class AnimationState : public Engine::Object {
public:
    QV_NO_SCRIPT explicit AnimationState(std::shared_ptr<SkeletonData> aData);
    static std::shared_ptr<AnimationState> Create(const std::shared_ptr<SkeletonData>& aData);

    QV_PROPERTY std::shared_ptr<SkeletonData> Data() const { return mData; }
    /// Multiplies every delta time. Default 1.
    QV_PROPERTY float TimeScale() const { return mTimeScale; }
    QV_PROPERTY void TimeScale(float aScale) { mTimeScale = aScale; }
    /// Seconds of mixing between two animations with no mix of their own. Default 0.
    QV_PROPERTY float DefaultMix() const { return mDefaultMix; }
    QV_PROPERTY void DefaultMix(float aSeconds) { mDefaultMix = aSeconds; }
    /// The mix from animation `aFrom` to `aTo`, in seconds.
    void SetMix(const std::string& aFrom, const std::string& aTo, float aSeconds);
    float GetMix(const std::string& aFrom, const std::string& aTo) const;

    /// Plays `aAnimation` on track `aTrackIndex` from time 0, replacing the current entry (which ends)
    /// and mixing from it for the pair's mix duration. Throws for a null animation or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int aTrackIndex, const std::shared_ptr<Animation>& aAnimation, bool aLoop);
    /// The same by name; throws when the data has no animation of that name.
    std::shared_ptr<TrackEntry> SetAnimationByName(int aTrackIndex, const std::string& aName, bool aLoop);
    /// Null when the track plays nothing.
    std::shared_ptr<TrackEntry> GetCurrent(int aTrackIndex) const;
    /// Ends the track's entry; the pose stays as it was last applied.
    void ClearTrack(int aTrackIndex);
    void ClearTracks();
    QV_PROPERTY int TrackCount() const { return static_cast<int>(mTracks.size()); }

    /// Advances every track by `aDeltaTime` seconds, sending the notices that the time passes.
    void Update(float aDeltaTime);
    /// Poses `aSkeleton` from every track at its current time.
    void Apply(Skeleton& aSkeleton) const;

    Engine::Event<std::shared_ptr<TrackEntry>> OnStart;
    Engine::Event<std::shared_ptr<TrackEntry>> OnEnd;
    Engine::Event<std::shared_ptr<TrackEntry>> OnComplete;
    Engine::Event<std::shared_ptr<TrackEntry>, SkeletonEvent> OnEvent;

private:
    enum class NoticeKind { Start, End, Complete, Event };
    struct Notice {
        NoticeKind kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent event;
    };

    void Queue(NoticeKind aKind, const std::shared_ptr<TrackEntry>& aEntry);
    void Advance(const std::shared_ptr<TrackEntry>& aEntry, float aDelta);
    void Drain();

    std::shared_ptr<SkeletonData> mData;
    std::vector<std::shared_ptr<TrackEntry>> mTracks;
    std::map<std::pair<std::string, std::string>, float> mMixes;
    float mTimeScale = 1;
    float mDefaultMix = 0;
    std::vector<Notice> mNotices;
    std::vector<SkeletonEvent> mFired;
    bool mDraining = false;
};

}  // namespace Skeleton
