/*
 * Builds a clip's behaviour from the target its track wrote; speed, name and start offset stay in
 * the shared asset until play.
 */
#include "host/presentation/timeline/DirectAnim.h"

#include "host/presentation/timeline/DirectAnimBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> DirectAnim::CreatePlayable(Engine::PlayableGraph&, Engine::SceneObject&) {
    auto behaviour = std::make_shared<DirectAnimBehaviour>();
    behaviour->target = target();
    behaviour->asset = std::static_pointer_cast<DirectAnim>(shared_from_this());
    return behaviour;
}

}  // namespace Quorvalin::Game::TimelineExtension
