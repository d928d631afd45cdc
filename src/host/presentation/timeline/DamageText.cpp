/*
 * Builds a clip's behaviour, which takes a shared copy of the target now but reads position, type
 * and percent from the asset at play.
 */
#include "host/presentation/timeline/DamageText.h"

#include "host/presentation/timeline/DamageTextBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> DamageText::CreatePlayable(Engine::PlayableGraph&, Engine::SceneObject&) {
    auto behaviour = std::make_shared<DamageTextBehaviour>();
    behaviour->target = target();
    behaviour->asset = std::static_pointer_cast<DamageText>(shared_from_this());
    return behaviour;
}

}  // namespace Quorvalin::Game::TimelineExtension
