#pragma once

#include <memory>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/timeline/PlayableAsset.h"

namespace Engine {

/// A clip of an animation track: poses the object bound to the track (or the object of the bound
/// Animator) from an AnimationClip, at the time within the timeline clip, held at the clip's end
/// unless the animation loops. Main thread only.
class AnimationPlayableAsset : public PlayableAsset {
public:
    /// Null plays nothing.
    QV_PROPERTY std::shared_ptr<AnimationClip> Clip() const { return mClip; }
    QV_PROPERTY void Clip(const std::shared_ptr<AnimationClip>& aClip) { mClip = aClip; }

    QV_NO_SCRIPT std::shared_ptr<PlayableBehaviour> CreatePlayable(PlayableGraph& aGraph, SceneObject& aOwner) override;

private:
    std::shared_ptr<AnimationClip> mClip;
};

}  // namespace Engine
