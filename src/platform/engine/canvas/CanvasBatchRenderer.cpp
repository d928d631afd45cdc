#include "platform/engine/canvas/CanvasBatchRenderer.h"

#include "platform/engine/canvas/Canvas.h"

namespace Engine {

Mesh* CanvasBatchRenderer::DrawnMesh() const {
    if (!mCanvas || !mCanvas->IsActiveAndEnabled() || !mCanvas->IsRootCanvas() || mCanvas->DrawsAsOverlay())
        return nullptr;
    return mCanvas->BatchMesh();
}

}  // namespace Engine
