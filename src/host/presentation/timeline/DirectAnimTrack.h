#pragma once

#include "platform/engine/timeline/TrackAsset.h"

namespace Quorvalin::Game::TimelineExtension {

/// A track of DirectAnim clips, bound to a scene object. Shown in the editor in (0.0, 0.6, 0.9).
/// Building its mixer writes the director's binding of the track (none when it is not a scene
/// object) into the target of each of its DirectAnim clips, which the clips' behaviours then copy.
class DirectAnimTrack : public Engine::TrackAsset {
public:
    QV_NO_SCRIPT std::shared_ptr<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& aGraph,
                                                                             Engine::SceneObject& aOwner,
                                                                             int aInputCount) override;
};

}  // namespace Quorvalin::Game::TimelineExtension
