#pragma once

#include <memory>

#include "host/presentation/timeline/DirectAnim.h"
#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// Plays one DirectAnim clip on the animators under its target: clip play sets their speed and
/// plays the state on layer 0 at the clip's start offset; clip pause puts their speed back to 1.
class DirectAnimBehaviour : public Engine::PlayableBehaviour {
public:
    /// Copied from the clip when the behaviour is made.
    std::shared_ptr<Engine::SceneObject> target;
    std::shared_ptr<DirectAnim> asset;

    void OnBehaviourPlay() override;
    void OnBehaviourPause() override;
};

}  // namespace Quorvalin::Game::TimelineExtension
