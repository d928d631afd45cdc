/*
 * Keeps one running count for each kind of GPU object; code that makes or deletes objects must
 * report it through Made and Deleted, since GL itself is not asked.
 */
#include "platform/engine/render/GpuObjects.h"

namespace Engine {
namespace {

GpuObjectCounts gLive;

int& CountOf(GpuObjectKind aKind) {
    switch (aKind) {
        case GpuObjectKind::Texture:
            return gLive.textures;
        case GpuObjectKind::Buffer:
            return gLive.buffers;
        case GpuObjectKind::VertexArray:
            return gLive.vertexArrays;
        case GpuObjectKind::Program:
            return gLive.programs;
        case GpuObjectKind::Framebuffer:
            return gLive.framebuffers;
        case GpuObjectKind::Renderbuffer:
            return gLive.renderbuffers;
    }
    // Reached only by a value outside the enum, as the switch names each kind.
    return gLive.renderbuffers;
}

}  // namespace

GpuObjectCounts GpuObjects::Live() { return gLive; }

void GpuObjects::Made(GpuObjectKind aKind, int aCount) { CountOf(aKind) += aCount; }

void GpuObjects::Deleted(GpuObjectKind aKind, int aCount) { CountOf(aKind) -= aCount; }

void GpuObjects::ContextClosed() { gLive = {}; }

}  // namespace Engine
