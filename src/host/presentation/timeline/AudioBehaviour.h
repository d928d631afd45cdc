#pragma once

#include <memory>

#include "host/presentation/timeline/Audio.h"
#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// Plays one Audio clip: on clip play, calls TimelineUtils.AudioCallback with the clip's name.
class AudioBehaviour : public Engine::PlayableBehaviour {
public:
    std::shared_ptr<Audio> asset;

    void OnBehaviourPlay() override;
};

}  // namespace Quorvalin::Game::TimelineExtension
