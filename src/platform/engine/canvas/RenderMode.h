#pragma once

namespace Engine {

/// How a canvas is placed and drawn.
enum class RenderMode {
    /// Over everything, after the cameras, in screen pixels.
    ScreenSpaceOverlay = 0,
    /// On a plane in front of its camera, filling that camera's view; drawn by cameras like any
    /// renderer. Without a camera it is drawn as an overlay.
    ScreenSpaceCamera = 1,
    /// Where its transform puts it, drawn by the cameras that see it.
    WorldSpace = 2,
};

}  // namespace Engine
