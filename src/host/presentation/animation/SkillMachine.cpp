/*
 * Passes enter and exit on to MachineBase and clears the state's own animator flag after the exit
 * callback.
 */
#include "host/presentation/animation/SkillMachine.h"

#include "platform/engine/animation/Animator.h"

void SkillMachine::OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) {
    MachineBase::OnStateEnter(aAnimator, aInfo, aLayer);
}

void SkillMachine::OnStateExit(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) {
    MachineBase::OnStateExit(aAnimator, aInfo, aLayer);
    // Runs after the unit's callback, so false wins even if that callback sets the same parameter.
    ResetAnimatorParams(&aAnimator);
}

void SkillMachine::ResetAnimatorParams(Engine::Animator* ani) {
    if (ani) ani->SetBool(aniName, false);
}
