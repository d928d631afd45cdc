#pragma once

#include "base/Object.h"
#include "platform/engine/animation/AnimatorStateInfo.h"

namespace Engine {

class Animator;

/// Code that runs as an Animator enters, stays in and leaves a state. A controller holds the
/// behaviours of each state as patterns: every Animator that uses the controller gets its own
/// copies (a new instance of the registered type with the pattern's fields), so a behaviour may
/// keep per-animator state. Calls come on the main thread, from the animator's update or Play.
class StateBehaviour : public Object {
public:
    /// The state became current; `aInfo` describes it.
    virtual void OnStateEnter(Animator& aAnimator, const AnimatorStateInfo& aInfo, int aLayer);
    /// Each update while the state is current, after its time advanced.
    virtual void OnStateUpdate(Animator& aAnimator, const AnimatorStateInfo& aInfo, int aLayer);
    /// The state stopped being current; `aInfo` describes the state that was left.
    virtual void OnStateExit(Animator& aAnimator, const AnimatorStateInfo& aInfo, int aLayer);
};

}  // namespace Engine
