/*
 * Takes a world ray into the collider's local space, lets the subclass find the hit through
 * IntersectLocal, and brings point and normal back to world space. Enabling and disabling put the
 * collider into and out of the list of plain pointers that PhysicsScene casts against.
 */
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

std::optional<Collider::Contact> Collider::Intersect(const Ray& aRay) const {
    const Transform* transform = GetTransform();
    if (!transform) return std::nullopt;
    const Vector3 origin = transform->InverseTransformPoint(aRay.origin);
    // The difference of two transformed points drops the translation but keeps the scale, so t
    // means the same in both spaces: under scale 2 a unit direction is 0.5 long here.
    const Vector3 direction = transform->InverseTransformPoint(aRay.origin + aRay.direction) - origin;
    float t = 0;
    Vector3 normal;
    // Written as a negated comparison so that a NaN distance is a miss too.
    if (!IntersectLocal(origin, direction, t, normal) || !(t >= 0)) return std::nullopt;
    Contact contact;
    contact.point = transform->TransformPoint(origin + direction * t);
    // Normals go through the inverse transpose: the local normal turned by the inverse scale.
    const Vector3 scale = transform->LossyScale();
    auto divide = [](float aValue, float aBy) { return aBy != 0 ? aValue / aBy : aValue; };
    const Vector3 n{divide(normal.x, scale.x), divide(normal.y, scale.y), divide(normal.z, scale.z)};
    contact.normal = Vector3::Normalize(transform->Rotation() * n);
    return contact;
}

void Collider::OnEnabled() { PhysicsScene::Colliders().push_back(this); }

void Collider::OnDisabled() { std::erase(PhysicsScene::Colliders(), this); }

bool Collider::IntersectLocal(const Vector3&, const Vector3&, float&, Vector3&) const { return false; }

}  // namespace Engine
