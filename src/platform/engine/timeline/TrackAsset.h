#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/timeline/PlayableAsset.h"
#include "platform/engine/timeline/TimelineClip.h"

namespace Engine {

class PlayableGraph;
class SceneObject;

/// One track of a timeline: its clips, in order, and one output that a director binds to an object.
/// When a director builds its graph, the track's mixer is made first, then one behaviour per clip.
/// Main thread only.
class TrackAsset : public PlayableAsset {
public:
    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// A muted track is left out of the graph.
    bool Muted = false;
    std::vector<std::shared_ptr<TimelineClip>> Clips;

    /// Adds a clip of `aAsset` from `aStart` for `aDuration` seconds and returns it.
    std::shared_ptr<TimelineClip> CreateClip(const std::shared_ptr<PlayableAsset>& aAsset, double aStart,
                                             double aDuration);
    /// The end of the last clip, in seconds; 0 without clips.
    QV_PROPERTY virtual double End() const;

    /// The track's mixer for one build of `aGraph`, with one input per clip. The base makes an
    /// empty behaviour.
    QV_NO_SCRIPT virtual std::shared_ptr<PlayableBehaviour> CreateTrackMixer(PlayableGraph& aGraph, SceneObject& aOwner,
                                                                             int aInputCount);
    /// Called by the director at each evaluation after the clips, with the track's binding (may
    /// be null), the time before and after (`aFrom` < 0 at the first evaluation after Play) and
    /// whether the director is playing. The base does nothing.
    QV_NO_SCRIPT virtual void Crossed(double aFrom, double aTo, Object* aBinding, bool aPlaying);

private:
    std::string mName = "Track";
};

}  // namespace Engine
