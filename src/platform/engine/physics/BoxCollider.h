#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

/// A box along the object's local axes. Main thread only.
class BoxCollider : public Collider {
public:
    /// Local centre. Default (0, 0, 0).
    QV_PROPERTY Vector3 Center() const { return mCenter; }
    QV_PROPERTY void Center(const Vector3& aCenter) { mCenter = aCenter; }
    /// Local edge lengths; negative values count as their size. Default (1, 1, 1).
    QV_PROPERTY Vector3 Size() const { return mSize; }
    QV_PROPERTY void Size(const Vector3& aSize) { mSize = aSize; }

protected:
    bool IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT, Vector3& aNormal) const override;

private:
    Vector3 mCenter{0, 0, 0};
    Vector3 mSize{1, 1, 1};
};

}  // namespace Engine
