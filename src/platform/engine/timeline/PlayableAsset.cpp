/*
 * Supplies the default behaviour, whose empty methods let a clip play nothing.
 */
#include "platform/engine/timeline/PlayableAsset.h"

namespace Engine {

std::shared_ptr<PlayableBehaviour> PlayableAsset::CreatePlayable(PlayableGraph&, SceneObject&) {
    return std::make_shared<PlayableBehaviour>();
}

}  // namespace Engine
