#pragma once

#include <memory>
#include <string>

#include "host/presentation/animation/BattleUnitComponent.h"
#include "platform/engine/animation/StateBehaviour.h"

/// An animation hook on an animator state: entering the state calls the unit's OnAniEnter with
/// aniName, leaving it calls OnAniExit. The unit component is looked up on the animator's object at
/// the first enter and kept; a hook whose state was never entered stays silent on exit. Main
/// thread only, from the animator.
class MachineBase : public Engine::StateBehaviour {
public:
    /// The unit component found at enter; none at first, and on an object without one.
    std::shared_ptr<BattleUnitComponent> bum;
    /// The animation name handed to the unit's callbacks; set on the state.
    std::string aniName;

    void OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;
    void OnStateUpdate(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;
    void OnStateExit(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;
};
