#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonEvent.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/toolkit/event/EventContext.h"

namespace Quorvalin::Framework::Gui {

/// What listeners of the skeletal widgets' events receive: the event's data, by kind.
class SpineEventContext : public Toolkit::EventContext {
public:
    /// onSpineStart, onSpineEnd, onSpineComplete, onSpineEvent: the track entry (may be null).
    std::shared_ptr<Skeleton::TrackEntry> entry;
    /// onSpineEvent: the animation's user event.
    Skeleton::SkeletonEvent initiator;
    /// onSpinePlay: the new playing flag.
    bool playing = false;
    /// onPreAnimationChanged: the new animation name.
    std::string animationName;
    /// onSpineChanged: the new skeleton component.
    std::shared_ptr<Skeleton::SkeletonAnimation> skeleton;
};

}  // namespace Quorvalin::Framework::Gui
