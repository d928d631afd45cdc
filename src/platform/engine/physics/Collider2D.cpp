/*
 * Holds the state that the 2D shapes share and leaves the native work to PhysicsScene2D, which
 * takes the collider in on enable and lets it go on disable. A new offset only raises the changed
 * flag, and the fixtures are rebuilt at the next sync. The trigger flag goes straight to the
 * fixtures that exist.
 */
#include "platform/engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/engine/physics/PhysicsScene2D.h"
#include "platform/engine/physics/RigidBody2D.h"

namespace Engine {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() = default;

void Collider2D::IsTrigger(bool aTrigger) {
    if (aTrigger == mIsTrigger) return;
    mIsTrigger = aTrigger;
    if (mRegistered) {
        // A collider that stops being a trigger ends the overlaps it reported.
        if (!aTrigger) PhysicsScene2D::EndOverlaps(*this);
        // The shape stays as it is, so no rebuild is needed. A collider that is not registered has
        // no fixtures; SyncCollider copies the flag when it makes them.
        for (b2Fixture* fixture : mFixtures) fixture->SetSensor(aTrigger);
    }
}

void Collider2D::Offset(const Vector2& aOffset) {
    mOffset = aOffset;
    MarkChanged();
}

RigidBody2D* Collider2D::AttachedBody() const {
    // A body added or removed above since the last step is found now.
    if (mRegistered) PhysicsScene2D::SyncCollider(const_cast<Collider2D&>(*this));
    return mHost;
}

bool Collider2D::OverlapPoint(const Vector2& aPoint) const { return PhysicsScene2D::Contains(*this, aPoint); }

void Collider2D::OnEnabled() { PhysicsScene2D::AddCollider(*this); }

void Collider2D::OnDisabled() { PhysicsScene2D::RemoveCollider(*this); }

void Collider2D::BuildPieces(std::vector<Piece>&) const {}

Collider2D::Piece Collider2D::Piece::Box(const Vector2& aCenter, float aWidth, float aHeight) {
    const float hx = aWidth / 2, hy = aHeight / 2;
    Piece piece;
    // Counter-clockwise from the lower left, the order SyncCollider needs for a positive area: 2
    // wide and 1 high at the origin starts (-1, -0.5), (1, -0.5).
    piece.points = {{aCenter.x - hx, aCenter.y - hy},
                    {aCenter.x + hx, aCenter.y - hy},
                    {aCenter.x + hx, aCenter.y + hy},
                    {aCenter.x - hx, aCenter.y + hy}};
    return piece;
}

Collider2D::Piece Collider2D::Piece::Circle(const Vector2& aCenter, float aRadius) {
    Piece piece;
    piece.circle = true;
    piece.center = aCenter;
    piece.radius = aRadius;
    return piece;
}

}  // namespace Engine
