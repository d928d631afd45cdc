/*
 * Hands the object bound to the track to its DamageText clips, then returns a mixer that does
 * nothing.
 */
#include "host/presentation/timeline/DamageTextTrack.h"

#include "host/presentation/timeline/DamageText.h"
#include "host/presentation/timeline/DamageTextTrackBehaviour.h"
#include "host/presentation/timeline/TimelineUtils.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> DamageTextTrack::CreateTrackMixer(Engine::PlayableGraph&,
                                                                             Engine::SceneObject& aOwner, int) {
    const auto target = Framework::TimelineUtils::BoundSceneObject(aOwner, *this);
    // Clips with another asset type, or none, are passed over; a null target is written too, which
    // clears one left from an earlier build.
    for (const auto& clip : Clips)
        if (auto* asset = clip ? dynamic_cast<DamageText*>(clip->Asset.get()) : nullptr) asset->target(target);
    return std::make_shared<DamageTextTrackBehaviour>();
}

}  // namespace Quorvalin::Game::TimelineExtension
