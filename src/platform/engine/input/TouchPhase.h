#pragma once

namespace Engine {

/// Where a touch is in its life, as of the current frame.
enum class TouchPhase {
    Began = 0,       ///< the finger went down this frame
    Moved = 1,       ///< it moved this frame
    Stationary = 2,  ///< it is down and did not move this frame
    Ended = 3,       ///< it was lifted this frame; the touch is gone next frame
    Canceled = 4,    ///< the system took it away (the window lost it); gone next frame
};

}  // namespace Engine
