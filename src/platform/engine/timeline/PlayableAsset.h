#pragma once

#include <memory>

#include "base/Object.h"
#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Engine {

class PlayableGraph;
class SceneObject;

/// What a timeline clip plays: stored in the timeline asset, shared by every director that plays
/// it. Each build of a director's graph asks it for a fresh behaviour. Main thread only.
class PlayableAsset : public Object {
public:
    /// The behaviour for one build of `aGraph`, whose director sits on `aOwner`. The base makes a
    /// behaviour that does nothing.
    QV_NO_SCRIPT virtual std::shared_ptr<PlayableBehaviour> CreatePlayable(PlayableGraph& aGraph, SceneObject& aOwner);
};

}  // namespace Engine
