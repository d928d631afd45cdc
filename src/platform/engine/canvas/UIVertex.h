#pragma once

#include "base/Color.h"
#include "base/Markers.h"
#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Engine {

/// One corner of what a graphic draws: position in the graphic's local space, colour, texture
/// coordinates.
struct QV_NO_SCRIPT UIVertex {
    Vector3 position{0, 0, 0};
    Color color{1, 1, 1, 1};
    Vector2 uv{0, 0};
};

}  // namespace Engine
