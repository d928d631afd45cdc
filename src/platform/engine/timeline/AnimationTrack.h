#pragma once

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/timeline/TrackAsset.h"

namespace Engine {

/// A track of AnimationPlayableAsset clips, bound to a scene object or an Animator whose object
/// the clips pose. Main thread only.
class AnimationTrack : public TrackAsset {
public:
    /// Adds a clip that plays `aClip` from `aStart` for the animation's length.
    std::shared_ptr<TimelineClip> CreateAnimationClip(const std::shared_ptr<AnimationClip>& aClip, double aStart);
};

}  // namespace Engine
