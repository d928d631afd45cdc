#pragma once

#include <memory>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"

namespace Engine {

/// The triangles of a mesh in the object's local space, met from either side. Main thread only.
class MeshCollider : public Collider {
public:
    /// The mesh whose triangle sub-meshes are met; null meets nothing. Read at each cast, so
    /// changes to the mesh count at once.
    QV_PROPERTY std::shared_ptr<Mesh> SharedMesh() const { return mMesh; }
    QV_PROPERTY void SharedMesh(const std::shared_ptr<Mesh>& aMesh) { mMesh = aMesh; }

protected:
    void OnCreated() override;
    bool IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT, Vector3& aNormal) const override;

private:
    std::shared_ptr<Mesh> mMesh;
};

}  // namespace Engine
