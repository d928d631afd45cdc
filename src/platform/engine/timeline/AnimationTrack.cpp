/*
 * Builds a timeline clip around an animation by wrapping it in a new AnimationPlayableAsset.
 */
#include "platform/engine/timeline/AnimationTrack.h"

#include "platform/engine/timeline/AnimationPlayableAsset.h"

namespace Engine {

std::shared_ptr<TimelineClip> AnimationTrack::CreateAnimationClip(const std::shared_ptr<AnimationClip>& aClip,
                                                                  double aStart) {
    auto asset = std::make_shared<AnimationPlayableAsset>();
    asset->Clip(aClip);
    // A null animation gives a clip of length 0 with an empty name.
    auto clip = CreateClip(asset, aStart, aClip ? aClip->Length() : 0);
    clip->DisplayName = aClip ? aClip->Name() : "";
    return clip;
}

}  // namespace Engine
