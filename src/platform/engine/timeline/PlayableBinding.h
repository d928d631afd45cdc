#pragma once

#include <memory>
#include <string>

#include "platform/engine/timeline/TrackAsset.h"

namespace Engine {

/// One output of a timeline: the stream a director binds an object to.
struct PlayableBinding {
    std::string StreamName;
    /// The track behind the output; null for an output that has none.
    std::shared_ptr<TrackAsset> SourceObject;
};

}  // namespace Engine
