#pragma once

#include <optional>

#include "base/Vector3.h"
#include "platform/engine/render/Ray.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// A solid of the 3D scene that ray casts meet, in its object's local space (so the object's
/// place, rotation and scale shape it). Main thread only.
class Collider : public Component {
public:
    /// Where `aRay` (world space) first meets the solid, with the outward surface normal there, in
    /// world space; nothing when it misses. A ray that starts inside meets the far side.
    struct QV_NO_SCRIPT Contact {
        Vector3 point;
        Vector3 normal;
    };
    QV_NO_SCRIPT std::optional<Contact> Intersect(const Ray& aRay) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    /// The same in local space, as the distance along `aDirection` (not unit length) and the local
    /// normal. The base meets nothing.
    virtual bool IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT, Vector3& aNormal) const;
};

}  // namespace Engine
