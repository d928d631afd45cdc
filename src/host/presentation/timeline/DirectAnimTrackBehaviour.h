#pragma once

#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// The mixer of a DirectAnimTrack: it mixes nothing; the clips act on their own.
class DirectAnimTrackBehaviour : public Engine::PlayableBehaviour {};

}  // namespace Quorvalin::Game::TimelineExtension
