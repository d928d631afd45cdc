#pragma once

#include <string>

namespace Engine {

/// A point of a signal track: when the playhead passes `Time` the signal is raised.
struct SignalMarker {
    /// Seconds from the timeline's start.
    double Time = 0;
    std::string Signal;
};

}  // namespace Engine
