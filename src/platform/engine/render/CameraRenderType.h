#pragma once

#include <cstdint>

namespace Engine {

/// How a camera takes part in drawing a frame.
enum class CameraRenderType : int32_t {
    /// Draws on its own, into its target, clearing by its flags.
    Base = 0,
    /// Draws only as part of a base camera's stack: after the base, into the base's target.
    Overlay = 1,
};

}  // namespace Engine
