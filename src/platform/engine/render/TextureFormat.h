#pragma once

#include <cstdint>

namespace Engine {

/// Layout of a texture's pixels in memory.
enum class TextureFormat : int32_t {
    Alpha8 = 1,  ///< one byte of coverage; samples as (0, 0, 0, a)
    RGB24 = 3,   ///< three bytes
    RGBA32 = 4,  ///< four bytes
    R8 = 63,     ///< one byte of red; samples as (r, 0, 0, 1)
};

}  // namespace Engine
