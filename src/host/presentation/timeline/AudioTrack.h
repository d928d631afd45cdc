#pragma once

#include "platform/engine/timeline/TrackAsset.h"

namespace Quorvalin::Game::TimelineExtension {

/// A track of Audio clips. It binds nothing. Shown in the editor in (0.6, 0.9, 0.2).
class AudioTrack : public Engine::TrackAsset {
public:
    QV_NO_SCRIPT std::shared_ptr<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& aGraph,
                                                                             Engine::SceneObject& aOwner,
                                                                             int aInputCount) override;
};

}  // namespace Quorvalin::Game::TimelineExtension
