#pragma once

#include <vector>

#include "platform/engine/animation/Keyframe.h"

namespace Engine {

/// A value over time through keyframes: cubic between two keys by their tangents, the first key's
/// value before it and the last key's after it. Copied by value.
struct AnimationCurve {
    /// In time order (Evaluate sorts a copy when they are not).
    std::vector<Keyframe> Keys;

    /// The value at `aTime` seconds; 0 without keys.
    float Evaluate(float aTime) const;
    /// Time of the last key; 0 without keys.
    float Duration() const;
    /// A straight line between two keys.
    static AnimationCurve Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd);
    /// One value for all time.
    static AnimationCurve Constant(float aValue);
};

}  // namespace Engine
