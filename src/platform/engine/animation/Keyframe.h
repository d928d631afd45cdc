#pragma once

namespace Engine {

/// A value at a time of an AnimationCurve, with the slopes that shape the curve around it. Copied by value.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    /// Slope arriving at the key and leaving it, value per second.
    float InTangent = 0;
    float OutTangent = 0;
};

}  // namespace Engine
