/*
 * Small helpers for math types: clamping, the angle from a dot product, and component text.
 */
#include "base/MathDetail.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

namespace Engine {

float MathDetail::Clamp01(float aValue) { return std::clamp(aValue, 0.0f, 1.0f); }

float MathDetail::AngleBetween(float aDot, float aSqrLengths) {
    float lengths = std::sqrt(aSqrLengths);
    // Guards the division below when a vector has almost no length.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(std::clamp(aDot / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

std::string MathDetail::Components(std::string_view aPrefix, std::initializer_list<float> aValues,
                                   const std::string& aFormat, std::string_view aDefault) {
    std::string_view format = aFormat.empty() ? aDefault : std::string_view(aFormat);
    std::string out(aPrefix);
    bool first = true;
    for (float value : aValues) {
        if (!first) out += ", ";
        out += FormatArg(value).ToString(format);
        first = false;
    }
    // The prefix must bring the opening bracket: "(" with 1 and 2 under "F1" gives "(1.0, 2.0)".
    return out + ")";
}

}  // namespace Engine
