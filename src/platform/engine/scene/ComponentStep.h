#pragma once

#include <cstdint>

#include "base/Markers.h"

namespace Engine {

/// The steps that a frame or an application notice runs over live components.
enum class QV_NO_SCRIPT ComponentStep : uint8_t {
    FirstFrame,   ///< once, before the first frame step in which the component is live
    PhysicsStep,  ///< each fixed physics step
    Frame,        ///< each frame
    LateFrame,    ///< each frame, after routines
    Pause,        ///< the application paused or resumed
    Quit,         ///< the application quits
    Count,
};

}  // namespace Engine
