#pragma once

#include "base/Markers.h"

namespace Engine {

/// The kinds of GPU object the renderer makes.
enum class GpuObjectKind { Texture, Buffer, VertexArray, Program, Framebuffer, Renderbuffer };

/// How many GPU objects of each kind live in the open context. Copied by value.
struct GpuObjectCounts {
    int textures = 0;
    int buffers = 0;
    int vertexArrays = 0;
    int programs = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
};

/// The live GPU objects, counted where the renderer makes and deletes them, so that a leak shows as a
/// count that keeps growing. Closing the device frees whatever its context held: every count drops
/// to 0 with it. Main thread only, like every GL call.
class GpuObjects {
public:
    QV_PROPERTY static GpuObjectCounts Live();

    /// `aCount` objects of `aKind` were made, or deleted, in the open context.
    QV_NO_SCRIPT static void Made(GpuObjectKind aKind, int aCount = 1);
    QV_NO_SCRIPT static void Deleted(GpuObjectKind aKind, int aCount = 1);
    /// The context is gone, and with it everything made in it.
    QV_NO_SCRIPT static void ContextClosed();
};

}  // namespace Engine
