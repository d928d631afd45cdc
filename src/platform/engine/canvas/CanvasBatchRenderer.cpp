/*
 * Hands cameras the batch mesh of the owner's root canvas, looked up on each call, or null when
 * the canvas is missing, inactive, nested or an overlay.
 */
#include "platform/engine/canvas/CanvasBatchRenderer.h"

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

Mesh* CanvasBatchRenderer::DrawnMesh() const {
    auto owner = Owner();
    auto canvas = owner ? owner->Get<Canvas>() : nullptr;
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || canvas->DrawsAsOverlay()) return nullptr;
    return canvas->BatchMesh();
}

}  // namespace Engine
