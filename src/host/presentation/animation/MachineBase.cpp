/*
 * Caches the unit component in bum on enter and hands aniName to its callbacks; exit relies on
 * what enter cached and does no lookup of its own.
 */
#include "host/presentation/animation/MachineBase.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/SceneObject.h"

void MachineBase::OnStateEnter(Engine::Animator& aAnimator, const Engine::AnimatorStateInfo&, int) {
    // A destroyed unit counts as none, so re-entering the state looks it up again.
    if (!bum || bum->IsDestroyed()) {
        const auto owner = aAnimator.Owner();
        bum = owner ? owner->Get<BattleUnitComponent>() : nullptr;
    }
    if (!bum) return;
    const auto callback = bum->OnAniEnter;  // the callback may replace itself
    if (callback) callback(aniName);
}

void MachineBase::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {}

void MachineBase::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    if (!bum || bum->IsDestroyed()) return;
    const auto callback = bum->OnAniExit;
    if (callback) callback(aniName);
}
