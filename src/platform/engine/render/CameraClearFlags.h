#pragma once

#include <cstdint>

namespace Engine {

/// What a camera clears before it draws.
enum class CameraClearFlags : int32_t {
    Skybox = 1,      ///< as SolidColor until skies exist
    SolidColor = 2,  ///< colour and depth
    Depth = 3,       ///< depth only
    Nothing = 4,
};

}  // namespace Engine
