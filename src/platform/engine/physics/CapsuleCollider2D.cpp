/*
 * Builds a capsule out of at most three convex pieces, since the native shapes have no capsule: a
 * box for the straight middle and a circle at each end. The setters only mark the shape as
 * changed; BuildPieces runs when the scene next syncs the collider.
 */
#include "platform/engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void CapsuleCollider2D::Size(const Vector2& aSize) {
    mSize = aSize;
    MarkChanged();
}

void CapsuleCollider2D::Direction(CapsuleDirection2D aDirection) {
    mDirection = aDirection;
    MarkChanged();
}

void CapsuleCollider2D::BuildPieces(std::vector<Piece>& aPieces) const {
    const bool vertical = mDirection == CapsuleDirection2D::Vertical;
    // Absolute values let a negative size act like a positive one; a box with one negative side
    // would list its corners clockwise and be skipped.
    const float across = std::abs(vertical ? mSize.x : mSize.y);
    const float along = std::abs(vertical ? mSize.y : mSize.x);
    const float radius = std::min(across, along) / 2;
    // Never below zero, as the radius is at most half of the long side. Size (0.5, 1) upright
    // gives radius 0.25 and straight 0.5, so the circles sit 0.25 above and below the centre. Size
    // (2, 1) upright leaves 0 and becomes one circle of radius 0.5.
    const float straight = along - 2 * radius;
    const Vector2 center = Offset();
    if (straight <= 0) {
        aPieces.push_back(Piece::Circle(center, radius));
        return;
    }
    const Vector2 end = vertical ? Vector2{0, straight / 2} : Vector2{straight / 2, 0};
    aPieces.push_back(vertical ? Piece::Box(center, across, straight) : Piece::Box(center, straight, across));
    aPieces.push_back(Piece::Circle({center.x + end.x, center.y + end.y}, radius));
    aPieces.push_back(Piece::Circle({center.x - end.x, center.y - end.y}, radius));
}

}  // namespace Engine
