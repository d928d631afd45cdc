/*
 * Resolves the track's binding once per mixer build and shares it among the DirectAnim clips on
 * the track.
 */
#include "host/presentation/timeline/DirectAnimTrack.h"

#include "host/presentation/timeline/DirectAnim.h"
#include "host/presentation/timeline/DirectAnimTrackBehaviour.h"
#include "host/presentation/timeline/TimelineUtils.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> DirectAnimTrack::CreateTrackMixer(Engine::PlayableGraph&,
                                                                             Engine::SceneObject& aOwner, int) {
    const auto target = Framework::TimelineUtils::BoundSceneObject(aOwner, *this);
    // This has to precede the making of the clips' behaviours, as they copy the target at
    // creation; a null target leaves a clip without effect.
    for (const auto& clip : Clips)
        if (auto* asset = clip ? dynamic_cast<DirectAnim*>(clip->Asset.get()) : nullptr) asset->target(target);
    return std::make_shared<DirectAnimTrackBehaviour>();
}

}  // namespace Quorvalin::Game::TimelineExtension
