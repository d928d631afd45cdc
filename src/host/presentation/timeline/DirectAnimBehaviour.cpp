/*
 * Drives the animators below the target directly, looking them up afresh at both play and pause,
 * so the two sets can differ.
 */
#include "host/presentation/timeline/DirectAnimBehaviour.h"

#include "platform/engine/animation/Animator.h"

namespace Quorvalin::Game::TimelineExtension {

void DirectAnimBehaviour::OnBehaviourPlay() {
    if (!target || target->IsDestroyed() || !asset) return;
    // Animators of active objects only, in the engine's order.
    for (const auto& animator : target->GetAllInChildren<Engine::Animator>()) {
        animator->Speed(asset->speed);
        animator->Play(asset->name.value_or(""), 0, asset->startOffset);
    }
}

void DirectAnimBehaviour::OnBehaviourPause() {
    if (!target || target->IsDestroyed()) return;
    // The speed goes to a fixed 1: what an animator ran at before the clip is not remembered.
    for (const auto& animator : target->GetAllInChildren<Engine::Animator>()) animator->Speed(1);
}

}  // namespace Quorvalin::Game::TimelineExtension
