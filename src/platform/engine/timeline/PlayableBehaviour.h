#pragma once

#include "base/Object.h"

namespace Engine {

/// What a timeline runs for one clip, or for a whole track (its mixer): made by the clip's asset or
/// the track each time a director builds its graph, and told when it starts and stops playing.
/// Calls come on the main thread, from the director's frame step, Play, Pause, Stop and Evaluate.
class PlayableBehaviour : public Object {
public:
    /// The clip became current while the director plays, or the director played again with the
    /// clip current. A mixer: the director started or resumed playing.
    virtual void OnBehaviourPlay();
    /// The clip stopped being current, or the director paused or stopped while it was. A mixer:
    /// the director paused or stopped.
    virtual void OnBehaviourPause();
    /// Each evaluation while the clip is current: `aLocalTime` seconds into the clip, with the
    /// object bound to its track (may be null).
    QV_NO_SCRIPT virtual void ProcessFrame(double aLocalTime, Object* aBinding);
    /// The graph is being taken down (rebuilt, stopped, or its director destroyed).
    virtual void OnPlayableDestroy();
};

}  // namespace Engine
