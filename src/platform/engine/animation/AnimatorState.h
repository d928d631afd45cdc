#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimatorTransition.h"
#include "platform/engine/animation/StateBehaviour.h"

namespace Engine {

/// A state of an AnimatorController: the clip it plays, its speed, its ways out and its
/// behaviours. Part of the shared controller asset. Main thread only.
class AnimatorState : public Object {
public:
    explicit AnimatorState(std::string aName = "state");

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// Null plays nothing: the state lasts 1 second by its length.
    QV_PROPERTY std::shared_ptr<AnimationClip> Motion() const { return mMotion; }
    QV_PROPERTY void Motion(const std::shared_ptr<AnimationClip>& aClip) { mMotion = aClip; }
    /// Default 1.
    QV_PROPERTY float Speed() const { return mSpeed; }
    QV_PROPERTY void Speed(float aSpeed) { mSpeed = aSpeed; }
    /// Checked in order; the first that can be taken is.
    std::vector<AnimatorTransition> Transitions;
    /// Patterns of the behaviours each animator runs for this state, in order.
    std::vector<std::shared_ptr<StateBehaviour>> Behaviours;

    /// Seconds of one run through the clip.
    QV_PROPERTY float Length() const;
    QV_PROPERTY bool Loop() const { return mMotion && mMotion->IsLooping(); }

private:
    std::string mName;
    std::shared_ptr<AnimationClip> mMotion;
    float mSpeed = 1;
};

}  // namespace Engine
