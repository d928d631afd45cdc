/*
 * Finds the mesh to draw through the owner's MeshFilter, giving null when the owner, filter or
 * mesh is missing or the mesh is destroyed.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

Mesh* MeshRenderer::DrawnMesh() const {
    auto owner = Owner();
    if (!owner) return nullptr;
    auto filter = owner->Get<MeshFilter>();
    if (!filter) return nullptr;
    auto mesh = filter->SharedMesh();
    // The pointer owns nothing: it lasts only while the filter or another holder keeps the mesh.
    return mesh && !mesh->IsDestroyed() ? mesh.get() : nullptr;
}

}  // namespace Engine
