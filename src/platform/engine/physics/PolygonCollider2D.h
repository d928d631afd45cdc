#pragma once

#include "platform/engine/physics/Collider2D.h"

namespace Engine {

/// A simple polygon (convex or not, without crossing edges), shifted by the offset. Main thread only.
class PolygonCollider2D : public Collider2D {
public:
    /// Corners in local units, in either winding. Default the unit square around the origin. Fewer
    /// than 3 corners, or corners with no area, make no shape.
    QV_PROPERTY std::vector<Vector2> Points() const { return mPoints; }
    QV_PROPERTY void Points(const std::vector<Vector2>& aPoints);

protected:
    void BuildPieces(std::vector<Piece>& aPieces) const override;

private:
    std::vector<Vector2> mPoints{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace Engine
