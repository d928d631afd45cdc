#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <memory>
#include <vector>

#include "base/Event.h"
#include "base/Vector2.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class RigidBody2D;

/// An area of the 2D physics scene, in the x-y plane of its object's local space (so the object's
/// scale and rotation shape it). Solid colliders of a dynamic body collide; a trigger collider
/// does not collide but reports what overlaps it.
///
/// An overlap is reported when a trigger and another collider of a different body share area (mere
/// touching is none), and at least one of the two bodies is dynamic, or one is kinematic with
/// FullKinematicContacts and the other kinematic or static. A collider without a RigidBody2D above
/// it counts as static. Reports come after the physics step that found the change: to the
/// TriggerListener2D components of both objects (and of their bodies' objects) and through the
/// events of both colliders. Disabling or destroying a collider ends its overlaps at once.
/// Main thread only.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    /// Reports overlaps instead of colliding. Default false.
    QV_PROPERTY bool IsTrigger() const { return mIsTrigger; }
    QV_PROPERTY void IsTrigger(bool aTrigger);
    /// Shift of the shape in the object's local x-y plane. Default (0, 0).
    QV_PROPERTY Vector2 Offset() const { return mOffset; }
    QV_PROPERTY void Offset(const Vector2& aOffset);

    /// The body this collider moves with; null when it sits on a static body of its own.
    RigidBody2D* AttachedBody() const;
    /// True when the world point lies inside the shape (on its edge is outside).
    bool OverlapPoint(const Vector2& aPoint) const;

    /// Another collider began to overlap this one, one of the two being a trigger.
    Event<std::shared_ptr<Collider2D>> TriggerEntered;
    /// An overlap reported by TriggerEntered ended.
    Event<std::shared_ptr<Collider2D>> TriggerLeft;

    /// One convex piece of the shape in the object's local x-y plane, offset included.
    struct QV_NO_SCRIPT Piece {
        bool circle = false;
        std::vector<Vector2> points;  // polygon, counter-clockwise, 3 to 8 points
        Vector2 center{0, 0};         // circle
        float radius = 0;             // circle

        /// An axis-aligned rectangle.
        static Piece Box(const Vector2& aCenter, float aWidth, float aHeight);
        static Piece Circle(const Vector2& aCenter, float aRadius);
    };

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    /// The shape as convex pieces; a circle's radius is scaled by the larger of the object's x and
    /// y scale.
    virtual void BuildPieces(std::vector<Piece>& aPieces) const;
    /// The shape changed: it is rebuilt before the next physics step or query.
    void MarkChanged() { mChanged = true; }

private:
    friend class PhysicsScene2D;

    bool mIsTrigger = false;
    Vector2 mOffset{0, 0};
    bool mChanged = true;
    bool mRegistered = false;
    RigidBody2D* mHost = nullptr;  // the body the fixtures are on; null: mOwnBody
    b2Body* mOwnBody = nullptr;    // static body of a collider with no RigidBody2D above it
    std::vector<b2Fixture*> mFixtures;
    float mPlacement[6] = {0, 0, 0, 0, 0, 0};  // collider-to-body affine map the fixtures were built for
};

}  // namespace Engine
