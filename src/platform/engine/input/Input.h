#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/input/Touch.h"

union SDL_Event;

namespace Engine {

/// The state of mouse, touches and keys for the current frame, gathered from the window's events.
///
/// The graphics device pumps the events once a frame, after drawing; what arrived then is what the
/// next frame sees. "Down" and "up" hold for the one frame after the change. Positions are pixels of
/// the screen buffer from its bottom-left corner. Touch events do not move the mouse. Mouse buttons:
/// 0 left, 1 right, 2 middle. Main thread only.
class Input {
public:
    QV_PROPERTY static Vector3 MousePosition();
    /// Wheel movement this frame; y > 0 away from the user.
    QV_PROPERTY static Vector2 MouseScrollDelta();
    /// True while the button is held (it went down and has not come up).
    static bool GetMouseButton(int aButton);
    /// True in the frame after the button went down.
    static bool GetMouseButtonDown(int aButton);
    /// True in the frame after the button came up.
    static bool GetMouseButtonUp(int aButton);
    /// Whether the mouse has been seen on the window.
    QV_PROPERTY static bool MousePresent();

    /// Fingers on the screen this frame, ended ones included for their last frame.
    QV_PROPERTY static int TouchCount();
    /// Touch `aIndex` in the order the fingers went down; a default touch when out of range.
    static Touch GetTouch(int aIndex);
    /// Every touch of this frame.
    QV_PROPERTY static std::vector<Touch> Touches();
    /// Whether the device takes touch input. Default: SDL knows a touch device.
    QV_PROPERTY static bool TouchSupported();
    QV_PROPERTY static void TouchSupported(bool aValue);
    /// Default true; false keeps only the first finger.
    QV_PROPERTY static bool MultiTouchEnabled();
    QV_PROPERTY static void MultiTouchEnabled(bool aValue);

    static bool GetKey(KeyCode aKey);
    static bool GetKeyDown(KeyCode aKey);
    static bool GetKeyUp(KeyCode aKey);
    QV_PROPERTY static bool AnyKey();
    /// Text typed this frame, UTF-8; a backspace press adds "\b" and Return adds "\n" (key repeats too).
    QV_PROPERTY static std::string InputString();
    /// Asks the platform for text input (the on-screen keyboard on a phone) or stops asking.
    static void SetTextInputActive(bool aActive);

    /// Starts a new input frame: clears what held for the last one. The device's pump calls it.
    QV_NO_SCRIPT static void BeginFrame();
    /// Takes one window event into the state.
    QV_NO_SCRIPT static void HandleEvent(const SDL_Event& aEvent);
    /// Hooks the state to the graphics device's event pump (done once the engine starts drawing).
    QV_NO_SCRIPT static void Install();
    /// Back to nothing held and no touches.
    QV_NO_SCRIPT static void Reset();
};

}  // namespace Engine
