/*
 * Keeps a rectangle's size, calls MarkChanged whenever it is set, and supplies one box piece with
 * absolute edge lengths.
 */
#include "platform/engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void BoxCollider2D::Size(const Vector2& aSize) {
    mSize = aSize;
    MarkChanged();
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& aPieces) const {
    aPieces.push_back(Piece::Box(Offset(), std::abs(mSize.x), std::abs(mSize.y)));
}

}  // namespace Engine
