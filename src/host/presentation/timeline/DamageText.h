#pragma once

#include <memory>
#include <string>

#include "base/Vector3.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/timeline/PlayableAsset.h"

namespace Quorvalin::Game::TimelineExtension {

/// A clip of a DamageTextTrack: hands the track's bound object, a position, a text type and a value
/// to the scripts' TimelineUtils.DamageTextCallback when it starts playing.
class DamageText : public Engine::PlayableAsset {
public:
    /// Not stored with the timeline: the track writes its bound object here when it builds its
    /// mixer, before the clips' behaviours copy it.
    QV_PROPERTY std::shared_ptr<Engine::SceneObject> target() const { return mTarget.lock(); }
    QV_PROPERTY void target(const std::shared_ptr<Engine::SceneObject>& aTarget) { mTarget = aTarget; }
    Engine::Vector3 position;
    int textType = 0;
    float percent = 0;
    /// Preview data for the editor; nothing at run time reads it.
    std::string previewAsset;
    int previewValue = 10000;

    QV_NO_SCRIPT std::shared_ptr<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& aGraph,
                                                                           Engine::SceneObject& aOwner) override;

private:
    std::weak_ptr<Engine::SceneObject> mTarget;
};

}  // namespace Quorvalin::Game::TimelineExtension
