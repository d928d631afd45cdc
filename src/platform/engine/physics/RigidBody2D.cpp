/*
 * Keeps the settings of a 2D body and passes them to its Box2D body while one exists. Setters
 * store the value first, so it can be set before the component is enabled.
 */
#include "platform/engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/engine/physics/PhysicsScene2D.h"

namespace Engine {

RigidBody2D::RigidBody2D() = default;

RigidBody2D::~RigidBody2D() = default;

void RigidBody2D::BodyType(BodyType2D aType) {
    mType = aType;
    if (mBody)
        mBody->SetType(aType == BodyType2D::Dynamic     ? b2_dynamicBody
                       : aType == BodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
}

void RigidBody2D::Simulated(bool aSimulated) {
    if (aSimulated == mSimulated) return;
    mSimulated = aSimulated;
    if (!mBody) return;
    // Overlaps end while the native body is still enabled; only then is it switched off.
    if (!aSimulated) PhysicsScene2D::EndOverlaps(*this);
    mBody->SetEnabled(aSimulated);
}

// The simulation changes the speed, so a live body is asked rather than the stored value.
Vector2 RigidBody2D::Velocity() const {
    if (!mBody) return mVelocity;
    const b2Vec2 v = mBody->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::Velocity(const Vector2& aVelocity) {
    // A refused value leaves both the stored and the native velocity as they were.
    if (!std::isfinite(aVelocity.x) || !std::isfinite(aVelocity.y)) return;
    mVelocity = aVelocity;
    if (mBody) mBody->SetLinearVelocity({aVelocity.x, aVelocity.y});
}

void RigidBody2D::GravityScale(float aScale) {
    if (!std::isfinite(aScale)) return;
    mGravityScale = aScale;
    if (mBody) mBody->SetGravityScale(aScale);
}

void RigidBody2D::OnEnabled() { PhysicsScene2D::AddBody(*this); }

void RigidBody2D::OnDisabled() { PhysicsScene2D::RemoveBody(*this); }

}  // namespace Engine
