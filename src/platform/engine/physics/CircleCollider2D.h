#pragma once

#include "platform/engine/physics/Collider2D.h"

namespace Engine {

/// A disc centred on the offset. Main thread only.
class CircleCollider2D : public Collider2D {
public:
    /// In local units, scaled by the larger of the object's x and y scale. Default 0.5.
    QV_PROPERTY float Radius() const { return mRadius; }
    QV_PROPERTY void Radius(float aRadius);

protected:
    void BuildPieces(std::vector<Piece>& aPieces) const override;

private:
    float mRadius = 0.5f;
};

}  // namespace Engine
