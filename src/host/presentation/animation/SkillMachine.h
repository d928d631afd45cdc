#pragma once

#include "host/presentation/animation/MachineBase.h"

/// A hook on a skill state: as MachineBase, and leaving the state sets the bool parameter named
/// aniName back to false.
class SkillMachine : public MachineBase {
public:
    void OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;
    void OnStateExit(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo& aInfo, int aLayer) override;

private:
    void ResetAnimatorParams(Engine::Animator* ani);
};
