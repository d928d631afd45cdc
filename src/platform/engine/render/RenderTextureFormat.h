#pragma once

#include <cstdint>

namespace Engine {

/// Colour layout of a render texture.
enum class RenderTextureFormat : int32_t {
    ARGB32 = 0,   ///< four 8-bit channels
    Default = 7,  ///< the same as ARGB32
    R8 = 16,      ///< one 8-bit channel
};

}  // namespace Engine
