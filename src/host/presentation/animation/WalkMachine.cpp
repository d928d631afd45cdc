/*
 * Forwards state changes to MachineBase, then on exit sets three fixed bool parameters.
 */
#include "host/presentation/animation/WalkMachine.h"

#include "platform/engine/animation/Animator.h"

void WalkMachine::OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) {
    MachineBase::OnStateEnter(aAnimator, aInfo, aLayer);
}

void WalkMachine::OnStateExit(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) {
    MachineBase::OnStateExit(aAnimator, aInfo, aLayer);
    // The reset comes after the unit's exit callback, so it overrides what that callback set for
    // these parameters.
    ResetAnimatorParams(&aAnimator);
}

void WalkMachine::ResetAnimatorParams(Engine::Animator* ani) {
    if (!ani) return;
    ani->SetBool("walk", false);
    ani->SetBool("stand", true);
    ani->SetBool("attack", false);
}
