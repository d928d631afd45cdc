#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A ball in the object's local space; an uneven scale makes it an ellipsoid. Main thread only.
class SphereCollider : public Collider {
public:
    /// Local centre. Default (0, 0, 0).
    QV_PROPERTY Vector3 Center() const { return mCenter; }
    QV_PROPERTY void Center(const Vector3& aCenter) { mCenter = aCenter; }
    /// Local radius. Default 0.5.
    QV_PROPERTY float Radius() const { return mRadius; }
    QV_PROPERTY void Radius(float aRadius) { mRadius = aRadius; }

protected:
    bool IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT, Vector3& aNormal) const override;

private:
    Vector3 mCenter{0, 0, 0};
    float mRadius = 0.5f;
};

}  // namespace Engine
