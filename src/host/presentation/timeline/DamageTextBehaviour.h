#pragma once

#include <memory>

#include "host/presentation/timeline/DamageText.h"
#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// Plays one DamageText clip: on clip play, when its target is alive, calls
/// TimelineUtils.DamageTextCallback with the target and the clip's position, type and percent.
class DamageTextBehaviour : public Engine::PlayableBehaviour {
public:
    /// Copied from the clip when the behaviour is made.
    std::shared_ptr<Engine::SceneObject> target;
    std::shared_ptr<DamageText> asset;

    void OnPlayableDestroy() override;
    void OnBehaviourPlay() override;
};

}  // namespace Quorvalin::Game::TimelineExtension
