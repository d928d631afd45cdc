/*
 * Searches the tagged objects anew on each call, so callers follow a replaced camera without
 * keeping a pointer.
 */
#include "host/effects/pipeline/UICamera.h"

#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::RenderPipeline {

std::shared_ptr<Engine::Camera> UICamera::Stage() {
    // Tagged objects without a camera, or with a destroyed one still referenced, are passed over.
    for (const auto& object : Engine::SceneObject::FindWithTag(TAG))
        if (auto camera = object->Get<Engine::Camera>(); camera && !camera->IsDestroyed()) return camera;
    return nullptr;
}

}  // namespace Quorvalin::RenderPipeline
