#pragma once

#include <cstdint>

namespace Engine {

/// What the GPU was asked to do in one frame, counted as the calls are made. Copied by value.
struct RenderStats {
    int drawCalls = 0;
    /// Shader program changes.
    int setPassCalls = 0;
    /// Cameras and blits drawn.
    int passes = 0;
    int triangles = 0;
    int vertices = 0;
    /// Bytes held by textures and meshes at the end of the frame.
    int64_t graphicsMemory = 0;
};

}  // namespace Engine
