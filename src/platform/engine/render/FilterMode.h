#pragma once

#include <cstdint>

namespace Engine {

/// How a texture is sampled between its pixels.
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };

}  // namespace Engine
