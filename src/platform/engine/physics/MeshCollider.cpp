/*
 * Tests a local ray against the mesh one triangle at a time and keeps the nearest hit, for
 * Collider::Intersect to turn into world space. There is no search structure, so the cost of a
 * cast grows with the number of triangles. The mesh comes from the object's MeshFilter at creation
 * unless one is already set.
 */
#include "platform/engine/physics/MeshCollider.h"

#include <cmath>

#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

void MeshCollider::OnCreated() {
    // Like a renderer, it takes the object's mesh when none is given.
    if (mMesh) return;
    if (auto owner = Owner())
        if (auto filter = owner->Get<MeshFilter>()) mMesh = filter->SharedMesh();
}

bool MeshCollider::IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT,
                                  Vector3& aNormal) const {
    if (!mMesh) return false;
    const std::vector<Vector3> vertices = mMesh->Vertices();
    bool found = false;
    float best = INFINITY;
    for (int sub = 0; sub < mMesh->SubMeshCount(); ++sub) {
        if (mMesh->GetTopology(sub) != MeshTopology::Triangles) continue;
        const std::vector<int> indices = mMesh->GetIndices(sub);
        // The bound leaves out an incomplete last triple: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3& a = vertices[static_cast<size_t>(indices[i])];
            const Vector3& b = vertices[static_cast<size_t>(indices[i + 1])];
            const Vector3& c = vertices[static_cast<size_t>(indices[i + 2])];
            // Moller-Trumbore.
            const Vector3 ab = b - a, ac = c - a;
            const Vector3 p = Vector3::Cross(aDirection, ac);
            const float det = Vector3::Dot(ab, p);
            // Near zero the ray runs along the triangle's plane or the triangle has no area, and
            // the divisions below would blow up. The sign is not looked at, so both faces are met.
            if (std::abs(det) < 1e-12f) continue;
            const Vector3 s = aOrigin - a;
            const float u = Vector3::Dot(s, p) / det;
            if (u < 0 || u > 1) continue;
            const Vector3 q = Vector3::Cross(s, ab);
            const float v = Vector3::Dot(aDirection, q) / det;
            // u and v are the weights of b and c at the hit: 0.25 and 0.5 lie inside, 0.75 and 0.5
            // add up to more than 1 and lie beyond the edge from b to c.
            if (v < 0 || u + v > 1) continue;
            const float t = Vector3::Dot(ac, q) / det;
            // Measured in lengths of aDirection, as the caller expects. Of two triangles at the
            // same t, the first one met keeps its normal.
            if (t < 0 || t >= best) continue;
            best = t;
            Vector3 normal = Vector3::Normalize(Vector3::Cross(ab, ac));
            // Met from the back: the normal faces the ray.
            if (Vector3::Dot(normal, aDirection) > 0) normal = -normal;
            aNormal = normal;
            found = true;
        }
    }
    if (found) aT = best;
    return found;
}

}  // namespace Engine
