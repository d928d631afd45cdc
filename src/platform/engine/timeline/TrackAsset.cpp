#include "platform/engine/timeline/TrackAsset.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<TimelineClip> TrackAsset::CreateClip(const std::shared_ptr<PlayableAsset>& aAsset, double aStart,
                                                     double aDuration) {
    auto clip = std::make_shared<TimelineClip>();
    clip->Asset = aAsset;
    clip->Start = aStart;
    clip->Duration = aDuration;
    Clips.push_back(clip);
    return clip;
}

double TrackAsset::End() const {
    double end = 0;
    for (const auto& c : Clips)
        if (c) end = std::max(end, c->End());
    return end;
}

std::shared_ptr<PlayableBehaviour> TrackAsset::CreateTrackMixer(PlayableGraph&, SceneObject&, int) {
    return std::make_shared<PlayableBehaviour>();
}

void TrackAsset::Crossed(double, double, Object*, bool) {}

}  // namespace Engine
