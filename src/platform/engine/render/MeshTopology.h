#pragma once

#include <cstdint>

namespace Engine {

/// What a sub-mesh's indices draw.
enum class MeshTopology : int32_t { Triangles = 0, Lines = 3, LineStrip = 4, Points = 5 };

}  // namespace Engine
