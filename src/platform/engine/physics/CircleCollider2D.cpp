/*
 * Supplies one circle piece at the offset, with a negative radius taken as positive; setting the
 * radius marks the shape for rebuilding.
 */
#include "platform/engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void CircleCollider2D::Radius(float aRadius) {
    mRadius = aRadius;
    MarkChanged();
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& aPieces) const {
    aPieces.push_back(Piece::Circle(Offset(), std::abs(mRadius)));
}

}  // namespace Engine
