/*
 * Makes a clip's behaviour hold the clip asset itself, so the name is read when the clip plays,
 * not when the behaviour is made.
 */
#include "host/presentation/timeline/Audio.h"

#include "host/presentation/timeline/AudioBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> Audio::CreatePlayable(Engine::PlayableGraph&, Engine::SceneObject&) {
    auto behaviour = std::make_shared<AudioBehaviour>();
    behaviour->asset = std::static_pointer_cast<Audio>(shared_from_this());
    return behaviour;
}

}  // namespace Quorvalin::Game::TimelineExtension
