#pragma once

#include "base/Color.h"

namespace Engine {

/// The tints of a control's target graphic by state, and how fast it turns from one to the next.
/// Copied by value.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    /// Multiplies every tint (1 to 5).
    float colorMultiplier = 1;
    /// Seconds of unscaled time a change of tint takes.
    float fadeDuration = 0.1f;
};

/// The visual state of a control.
enum class SelectionState {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4,
};

}  // namespace Engine
