#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/timeline/PlayableAsset.h"

namespace Quorvalin::Game::TimelineExtension {

/// A clip of a DirectAnimTrack: while it plays, every animator on or under the track's bound
/// object plays the state `name` at the clip's speed.
class DirectAnim : public Engine::PlayableAsset {
public:
    /// The animator state to play.
    std::optional<std::string> name;
    /// The animators' speed while the clip plays. Default 1.
    float speed = 1;
    /// Normalised time at which the state starts: 0 its start, 1 its end.
    float startOffset = 0;
    /// Not stored with the timeline: the track writes its bound object here when it builds its mixer.
    QV_PROPERTY std::shared_ptr<Engine::SceneObject> target() const { return mTarget.lock(); }
    QV_PROPERTY void target(const std::shared_ptr<Engine::SceneObject>& aTarget) { mTarget = aTarget; }

    QV_NO_SCRIPT std::shared_ptr<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& aGraph,
                                                                           Engine::SceneObject& aOwner) override;

private:
    std::weak_ptr<Engine::SceneObject> mTarget;
};

}  // namespace Quorvalin::Game::TimelineExtension
