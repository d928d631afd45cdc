#pragma once

#include "platform/engine/physics/Collider2D.h"

namespace Engine {

/// A rectangle centred on the offset. Main thread only.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units; negative values count as their size. Default (1, 1).
    QV_PROPERTY Vector2 Size() const { return mSize; }
    QV_PROPERTY void Size(const Vector2& aSize);

protected:
    void BuildPieces(std::vector<Piece>& aPieces) const override;

private:
    Vector2 mSize{1, 1};
};

}  // namespace Engine
