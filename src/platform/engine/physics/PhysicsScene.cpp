/*
 * Casts rays by going through the whole list of enabled 3D colliders: filter by layer, ask each
 * for its contact, drop what is too far and sort the rest. Raycast runs the full RaycastAll and
 * takes the first hit, so it is no cheaper.
 */
#include "platform/engine/physics/PhysicsScene.h"

#include <algorithm>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

std::vector<Collider*>& PhysicsScene::Colliders() {
    static std::vector<Collider*> colliders;
    return colliders;
}

std::vector<RayHit> PhysicsScene::RaycastAll(const Ray& aRay, float aMaxDistance, int aLayerMask) {
    std::vector<RayHit> hits;
    const float length = aRay.direction.magnitude();
    // The negated test turns away a NaN length as well as a zero one, before the division below.
    if (!(length > 0)) return hits;
    const Ray ray{aRay.origin, aRay.direction / length};
    for (Collider* collider : Colliders()) {
        auto owner = collider->Owner();
        // The shift brings the bit of the owner's layer to the lowest place: mask 5 (binary 101)
        // lets layers 0 and 2 through.
        if (!owner || !((static_cast<uint32_t>(aLayerMask) >> owner->Layer()) & 1u)) continue;
        auto contact = collider->Intersect(ray);
        if (!contact) continue;
        const float distance = Vector3::Distance(ray.origin, contact->point);
        if (distance > aMaxDistance) continue;
        hits.push_back({contact->point, contact->normal, distance, SharedFrom(collider)});
    }
    // Stable, so colliders at the same distance stay in the order in which they were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsScene::Raycast(const Ray& aRay, RayHit& aHit, float aMaxDistance, int aLayerMask) {
    auto hits = RaycastAll(aRay, aMaxDistance, aLayerMask);
    aHit = hits.empty() ? RayHit{} : hits.front();
    return !hits.empty();
}

}  // namespace Engine
