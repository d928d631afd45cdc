#include "host/presentation/timeline/AudioBehaviour.h"

#include "host/presentation/timeline/TimelineUtils.h"

namespace Quorvalin::Game::TimelineExtension {

void AudioBehaviour::OnBehaviourPlay() {
    if (!asset || !asset->name) return;
    // Copied first: the callback may replace itself.
    const auto callback = Framework::TimelineUtils::AudioCallback;
    if (callback) callback(*asset->name);
}

}  // namespace Quorvalin::Game::TimelineExtension
