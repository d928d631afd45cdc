#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/engine/timeline/PlayableAsset.h"

namespace Engine {

/// One clip of a track: a stretch of the timeline and the asset that plays in it. Main thread only.
class TimelineClip : public Object {
public:
    /// Seconds from the timeline's start. Default 0.
    double Start = 0;
    /// Seconds; the clip is current for Start <= time < Start + Duration. Default 1.
    double Duration = 1;
    /// The name shown for the clip; no run-time operation reads it.
    std::string DisplayName;
    /// What the clip plays; a clip without one plays nothing.
    std::shared_ptr<PlayableAsset> Asset;

    QV_PROPERTY double End() const { return Start + Duration; }
};

}  // namespace Engine
