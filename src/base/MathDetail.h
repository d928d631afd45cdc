#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Markers.h"

namespace Engine {

/// Constants and small steps that the math records share. Not part of the script surface.
struct QV_NO_SCRIPT MathDetail {
    /// Two vectors are equal when their squared distance is below this.
    static constexpr float kEqualSqrDistance = 1e-10f;
    /// Vectors this long or shorter normalise to zero.
    static constexpr float kNormalizeEpsilon = 1e-5f;
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kRadToDeg = 57.29578f;

    static float Clamp01(float aValue);
    /// The angle in degrees whose cosine is aDot / sqrt(aSqrLengths); 0 when that length product is tiny.
    static float AngleBetween(float aDot, float aSqrLengths);
    /// aPrefix, then the values under aFormat (aDefault when empty) joined by ", ", then ")".
    static std::string Components(std::string_view aPrefix, std::initializer_list<float> aValues,
                                  const std::string& aFormat, std::string_view aDefault);
};

}  // namespace Engine
