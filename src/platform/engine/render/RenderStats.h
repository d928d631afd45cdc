#pragma once

#include <cstdint>

namespace Engine {

/// What the GPU was asked to do in one frame, counted as the calls are made. Copied by value.
struct RenderStats {
    /// Draw calls made; an instanced draw is one.
    int drawCalls = 0;
    /// Shader program changes.
    int setPassCalls = 0;
    /// Runs of draws that share a program and its property values: each batch starts with an upload
    /// of the values, the draws after it in the batch only change the object matrix.
    int batches = 0;
    /// Cameras and blits drawn.
    int passes = 0;
    /// Triangles and vertices drawn, every instance counted.
    int triangles = 0;
    int vertices = 0;
    /// Bytes held by textures, meshes and the renderer's own buffers at the end of the frame.
    int64_t graphicsMemory = 0;
};

}  // namespace Engine
