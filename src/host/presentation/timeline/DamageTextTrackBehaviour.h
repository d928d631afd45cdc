#pragma once

#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

/// The mixer of a DamageTextTrack: it mixes nothing; the clips act on their own.
class DamageTextTrackBehaviour : public Engine::PlayableBehaviour {};

}  // namespace Quorvalin::Game::TimelineExtension
