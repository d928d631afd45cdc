/*
 * Gives the track an empty mixer behaviour; graph, owner and input count are ignored, since the
 * Audio clips call the callback themselves.
 */
#include "host/presentation/timeline/AudioTrack.h"

#include "host/presentation/timeline/AudioTrackBehaviour.h"

namespace Quorvalin::Game::TimelineExtension {

std::shared_ptr<Engine::PlayableBehaviour> AudioTrack::CreateTrackMixer(Engine::PlayableGraph&, Engine::SceneObject&,
                                                                        int) {
    return std::make_shared<AudioTrackBehaviour>();
}

}  // namespace Quorvalin::Game::TimelineExtension
