#pragma once

#include <memory>

#include "base/Object.h"

namespace Engine {

class SceneObject;

/// The behaviours one build of a director's timeline made. Tracks and clip assets receive it when
/// they make their behaviours. Main thread only.
class QV_NO_SCRIPT PlayableGraph : public Object {
public:
    explicit PlayableGraph(const std::shared_ptr<SceneObject>& aOwner) : mOwner(aOwner) {}

    /// The object whose director built the graph; null once it is freed.
    std::shared_ptr<SceneObject> Owner() const { return mOwner.lock(); }

private:
    std::weak_ptr<SceneObject> mOwner;
};

}  // namespace Engine
