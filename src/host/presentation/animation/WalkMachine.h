#pragma once

#include "host/presentation/animation/MachineBase.h"

/// A hook on a walk state: as MachineBase, and leaving the state sets the bool parameters "walk"
/// false, "stand" true and "attack" false, in that order.
class WalkMachine : public MachineBase {
public:
    void OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;
    void OnStateExit(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;

private:
    void ResetAnimatorParams(Engine::Animator* ani);
};
