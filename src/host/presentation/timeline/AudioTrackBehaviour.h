#pragma once

#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// The mixer of a AudioTrack: it mixes nothing; the clips act on their own.
class AudioTrackBehaviour : public Engine::PlayableBehaviour {};

}  // namespace Quorvalin::Game::TimelineExtension
