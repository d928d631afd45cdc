#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/timeline/PlayableAsset.h"

namespace Quorvalin::Game::TimelineExtension {

/// A clip of an AudioTrack: hands its sound event name to the scripts' TimelineUtils.AudioCallback
/// when it starts playing. What the name means is the scripts' affair.
class Audio : public Engine::PlayableAsset {
public:
    /// The sound event name; none hands nothing on, an empty one is handed on.
    std::optional<std::string> name;

    QV_NO_SCRIPT std::shared_ptr<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& aGraph,
                                                                           Engine::SceneObject& aOwner) override;
};

}  // namespace Quorvalin::Game::TimelineExtension
