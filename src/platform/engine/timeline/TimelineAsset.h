#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/timeline/PlayableAsset.h"
#include "platform/engine/timeline/PlayableBinding.h"
#include "platform/engine/timeline/TrackAsset.h"

namespace Engine {

/// Tracks of clips and signals laid on one time line, played by a PlayableDirector: an asset
/// shared by every director that plays it. The JSON form is in docs/formats/timeline.md. Main
/// thread only.
class TimelineAsset : public PlayableAsset {
public:
    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// In output order. A null entry is an output without a track.
    std::vector<std::shared_ptr<TrackAsset>> Tracks;
    /// Seconds; below 0 (the default) the end of the last clip or marker of any track.
    QV_PROPERTY double Duration() const;
    QV_PROPERTY void Duration(double aSeconds) { mDuration = aSeconds; }

    /// One output per track, in order, named after the track.
    QV_PROPERTY std::vector<PlayableBinding> Outputs() const;

    /// A timeline from its JSON text, with the animations its animation clips name taken from
    /// `aClips` (by clip name); null, with a warning naming `aSourceName`, when the text is not one.
    /// Tracks and clip assets are made by registered type name with their fields.
    static std::shared_ptr<TimelineAsset> FromJson(const std::string& aText,
                                                   const std::vector<std::shared_ptr<AnimationClip>>& aClips,
                                                   const std::string& aSourceName = "timeline");

private:
    std::string mName = "timeline";
    double mDuration = -1;
};

}  // namespace Engine
