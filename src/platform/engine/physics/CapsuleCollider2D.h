#pragma once

#include "platform/engine/physics/CapsuleDirection2D.h"
#include "platform/engine/physics/Collider2D.h"

namespace Engine {

/// A rectangle with round ends, centred on the offset: the ends are half discs whose diameter is
/// the short side. Main thread only.
class CapsuleCollider2D : public Collider2D {
public:
    /// The bounding width and height in local units. Default (0.5, 1).
    QV_PROPERTY Vector2 Size() const { return mSize; }
    QV_PROPERTY void Size(const Vector2& aSize);
    /// Default Vertical: the round ends are at the top and bottom.
    QV_PROPERTY CapsuleDirection2D Direction() const { return mDirection; }
    QV_PROPERTY void Direction(CapsuleDirection2D aDirection);

protected:
    void BuildPieces(std::vector<Piece>& aPieces) const override;

private:
    Vector2 mSize{0.5f, 1};
    CapsuleDirection2D mDirection = CapsuleDirection2D::Vertical;
};

}  // namespace Engine
