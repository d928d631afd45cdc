/*
 * Reports a starting damage text clip to the scripts, and stays silent without a live target, an
 * asset or a callback.
 */
#include "host/presentation/timeline/DamageTextBehaviour.h"

#include "host/presentation/timeline/TimelineUtils.h"

namespace Quorvalin::Game::TimelineExtension {

void DamageTextBehaviour::OnPlayableDestroy() { Engine::PlayableBehaviour::OnPlayableDestroy(); }

void DamageTextBehaviour::OnBehaviourPlay() {
    if (!target || target->IsDestroyed() || !asset) return;
    // Copied so that the callback may replace itself while running.
    const auto callback = Framework::TimelineUtils::DamageTextCallback;
    if (callback) callback(target, asset->position, asset->textType, asset->percent);
}

}  // namespace Quorvalin::Game::TimelineExtension
