#pragma once

#include <box2d/b2_body.h>

#include "base/Vector2.h"
#include "platform/engine/physics/BodyType2D.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// A body of the 2D physics scene. The 2D colliders of its object and of the objects below it (down
/// to the next RigidBody2D) move with it; a collider with no body above it sits on a static body of
/// its own.
///
/// The simulation works in the x-y plane of world space; the body's place is its object's world x
/// and y and its rotation about z. Kinematic and static bodies follow their transform at every
/// physics step; a dynamic body writes its simulated place back into its transform after each step,
/// unless the transform was moved meanwhile, which places the body there. Main thread only.
class RigidBody2D : public Component {
public:
    RigidBody2D();
    ~RigidBody2D() override;

    /// Default Dynamic.
    QV_PROPERTY BodyType2D BodyType() const { return mType; }
    QV_PROPERTY void BodyType(BodyType2D aType);
    /// Takes part in the simulation and in overlap reports. Default true. A body that is not
    /// simulated ends the overlaps of its colliders.
    QV_PROPERTY bool Simulated() const { return mSimulated; }
    QV_PROPERTY void Simulated(bool aSimulated);
    /// A kinematic body also reports overlaps with kinematic and static bodies (by default it does
    /// with dynamic ones only). Default false.
    QV_PROPERTY bool FullKinematicContacts() const { return mFullKinematicContacts; }
    QV_PROPERTY void FullKinematicContacts(bool aFull) { mFullKinematicContacts = aFull; }
    /// World units per second; meaningful for dynamic and kinematic bodies. Values that are not
    /// finite are refused, as for GravityScale.
    QV_PROPERTY Vector2 Velocity() const;
    QV_PROPERTY void Velocity(const Vector2& aVelocity);
    /// Multiplies the scene's gravity for this body. Default 1.
    QV_PROPERTY float GravityScale() const { return mGravityScale; }
    QV_PROPERTY void GravityScale(float aScale);

    QV_NO_SCRIPT b2Body* Native() const { return mBody; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsScene2D;

    BodyType2D mType = BodyType2D::Dynamic;
    bool mSimulated = true;
    bool mFullKinematicContacts = false;
    float mGravityScale = 1;
    Vector2 mVelocity{0, 0};  // kept while there is no native body
    b2Body* mBody = nullptr;  // owned by the physics scene's world while the component is live
};

}  // namespace Engine
