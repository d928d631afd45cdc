#pragma once

#include "base/Vector2.h"
#include "platform/engine/input/TouchPhase.h"

namespace Engine {

/// One finger on the screen, as of the current frame. Positions are in pixels of the screen buffer
/// from its bottom-left corner. Copied by value.
struct Touch {
    /// Small number of the finger, the lowest free one when it went down; stays while it is down.
    int fingerId = 0;
    Vector2 position;
    /// Movement since the last frame, in pixels.
    Vector2 deltaPosition;
    /// Where the finger went down.
    Vector2 rawPosition;
    /// Seconds since the touch last changed position.
    float deltaTime = 0;
    /// Taps in a row at about the same place, this one included.
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
