#pragma once

#include <cstdint>

namespace Engine {

/// What a texture gives outside 0 to 1.
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2 };

}  // namespace Engine
