#pragma once

#include <vector>

#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// The rectangle of a canvas element, placed in its parent's rectangle by anchors.
///
/// The anchors are fractions of the parent's rectangle (0 the left or bottom edge, 1 the right or
/// top); the pivot is the fraction of this rectangle that sits at the anchored position and around
/// which it turns and scales. Size = (anchorMax - anchorMin) x parent size + SizeDelta; the pivot
/// lies at the parent's point between the anchors (by the pivot) plus AnchoredPosition. Without a
/// parent rectangle the size is SizeDelta. Every change places the object's transform (local x and
/// y) and those of the child rectangles at once; the transform's z, rotation and scale are left to
/// it. Units are the canvas's (pixels of an unscaled screen canvas). Main thread only.
class RectTransform : public Component {
public:
    /// Default (0.5, 0.5) both: a fixed size centred in the parent.
    QV_PROPERTY Vector2 AnchorMin() const { return mAnchorMin; }
    QV_PROPERTY void AnchorMin(const Vector2& aValue);
    QV_PROPERTY Vector2 AnchorMax() const { return mAnchorMax; }
    QV_PROPERTY void AnchorMax(const Vector2& aValue);
    /// Default (0, 0).
    QV_PROPERTY Vector2 AnchoredPosition() const { return mAnchoredPosition; }
    QV_PROPERTY void AnchoredPosition(const Vector2& aValue);
    /// Default (100, 100).
    QV_PROPERTY Vector2 SizeDelta() const { return mSizeDelta; }
    QV_PROPERTY void SizeDelta(const Vector2& aValue);
    /// Default (0.5, 0.5).
    QV_PROPERTY Vector2 Pivot() const { return mPivot; }
    QV_PROPERTY void Pivot(const Vector2& aValue);
    /// The lower-left corner's offset from the lower-left anchor, and the upper-right corner's from
    /// the upper-right anchor. Setting one keeps the other corner in place.
    QV_PROPERTY Vector2 OffsetMin() const;
    QV_PROPERTY void OffsetMin(const Vector2& aValue);
    QV_PROPERTY Vector2 OffsetMax() const;
    QV_PROPERTY void OffsetMax(const Vector2& aValue);

    /// The rectangle in the object's local space: the pivot at the origin.
    QV_PROPERTY Engine::Rect Rect() const;
    /// The corners in world space: bottom left, top left, top right, bottom right.
    std::vector<Vector3> GetWorldCorners() const;
    /// Width (axis 0) or height (axis 1) made `aSize` with the anchors as they are.
    void SetSizeWithCurrentAnchors(int aAxis, float aSize);

    /// The point of this rectangle's plane under screen point `aScreen`, in local space, seen by
    /// `aCamera` (null: an overlay canvas, where screen pixels are world units). False when the
    /// view ray runs along the plane.
    bool ScreenPointToLocalPoint(const Vector2& aScreen, Camera* aCamera, Vector2& aLocal) const;
    /// Whether the screen point falls inside the rectangle.
    bool ContainsScreenPoint(const Vector2& aScreen, Camera* aCamera) const;

    /// Places this transform and those below from the rectangles as they are now.
    QV_NO_SCRIPT void UpdateLayout();
    /// The rectangle transform of the parent object, or null.
    QV_NO_SCRIPT RectTransform* ParentRect() const;

private:
    void Changed() { UpdateLayout(); }

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mAnchoredPosition{0, 0};
    Vector2 mSizeDelta{100, 100};
    Vector2 mPivot{0.5f, 0.5f};
};

}  // namespace Engine
