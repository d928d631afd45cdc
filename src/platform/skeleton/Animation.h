#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "platform/skeleton/Timeline.h"

namespace Skeleton {

class Skeleton;

/// A named animation: keyed timelines of bones and slots, and user events at given times.
/// Immutable once read; shared by every skeleton of one data.
class Animation : public Engine::Object {
public:
    QV_NO_SCRIPT Animation(std::string aName, std::vector<Timeline> aTimelines, std::vector<SkeletonEvent> aEvents);

    QV_PROPERTY std::string Name() const { return mName; }
    /// Seconds: the time of the last key or event.
    QV_PROPERTY float Duration() const { return mDuration; }
    /// The user events, in time order.
    QV_PROPERTY std::vector<SkeletonEvent> Events() const { return mEvents; }

    /// Poses `aSkeleton` at `aTime` seconds, blending each keyed bone value from its current one by
    /// `aAlpha` (1 replaces it). Attachments change only when `aAlpha` is at least 0.5.
    void Apply(Skeleton& aSkeleton, float aTime, float aAlpha) const;
    /// Appends to `aOut` the events keyed in [aFrom, aTo) of animation time; `aTo` of the duration
    /// or more also takes the events keyed at the end.
    QV_NO_SCRIPT void CollectEvents(float aFrom, float aTo, std::vector<SkeletonEvent>& aOut) const;

private:
    std::string mName;
    std::vector<Timeline> mTimelines;
    std::vector<SkeletonEvent> mEvents;
    float mDuration = 0;
};

}  // namespace Skeleton
