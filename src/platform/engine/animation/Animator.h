#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// Plays an AnimatorController on its object's hierarchy: one current state, whose clip poses the
/// objects, left by the first transition whose conditions on the bool parameters hold.
///
/// Each frame (or Advance) the current state's time moves on by the game time times Speed and the
/// state's speed; the clip poses the objects (looping clips loop, others hold their last pose); the
/// state's behaviours get their update; then the transitions from any state and then those of the
/// current state are checked, and the first that holds is taken at once: the behaviours of the
/// state left get their exit and those of the new state their enter. The first update enters the
/// controller's default state. The controller has one layer, layer 0. Becoming not live resets the
/// animator: parameters to the controller's values, no current state. Main thread only.
class Animator : public Component {
public:
    /// Setting one resets the animator to it. Null plays nothing.
    QV_PROPERTY std::shared_ptr<AnimatorController> Controller() const { return mController; }
    QV_PROPERTY void Controller(const std::shared_ptr<AnimatorController>& aController);
    /// Multiplies game time for every state. Default 1.
    QV_PROPERTY float Speed() const { return mSpeed; }
    QV_PROPERTY void Speed(float aSpeed) { mSpeed = aSpeed; }

    /// Sets a bool parameter of the controller; an unknown name is refused with a warning.
    void SetBool(const std::string& aName, bool aValue);
    /// The parameter's value; false, with a warning, for an unknown name.
    bool GetBool(const std::string& aName) const;
    bool HasState(int aLayer, const std::string& aStateName) const;

    /// Makes `aStateName` current at once, at `aNormalizedTime` of its clip (below 0: from the
    /// start, or, when it is current already, where it stands). Layer -1 or 0; other layers and
    /// unknown states are refused with a warning.
    void Play(const std::string& aStateName, int aLayer = -1, float aNormalizedTime = -1);
    /// The current state of layer 0 (the default state before the first update); empty without one.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int aLayer) const;
    /// Runs one update of `aSeconds` of game time now.
    void Advance(float aSeconds);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    using Behaviours = std::vector<std::shared_ptr<StateBehaviour>>;
    void Reset();
    AnimatorStateInfo InfoOf(const AnimatorState& aState, float aTime) const;
    void Enter(const std::shared_ptr<AnimatorState>& aState, float aTime);
    void Exit();
    bool Holds(const AnimatorTransition& aTransition) const;
    void Pose();
    std::string Where() const;

    std::shared_ptr<AnimatorController> mController;
    float mSpeed = 1;
    std::map<std::string, bool> mBools;
    std::map<const AnimatorState*, Behaviours> mBehaviours;  // this animator's copies of the patterns
    std::shared_ptr<AnimatorState> mCurrent;
    float mTime = 0;  // seconds into the current state's clip, not wrapped
};

}  // namespace Engine
