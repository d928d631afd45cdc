#pragma once

#include <cstdint>

namespace Engine {

/// How scene fog thickens with distance from the camera.
enum class FogMode : int32_t {
    /// From none at the start distance to full at the end distance.
    Linear = 1,
    /// exp(-density * distance).
    Exponential = 2,
    /// exp(-(density * distance)^2).
    ExponentialSquared = 3,
};

}  // namespace Engine
