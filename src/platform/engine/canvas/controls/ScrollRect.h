#pragma once

#include <memory>

#include "base/Event.h"
#include "base/Vector4.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/input/pointer/EventBehaviour.h"

namespace Engine {

/// What a scroll view does at the ends of its content.
enum class ScrollMovementType {
    Unrestricted = 0,  ///< the content goes anywhere
    Elastic = 1,       ///< it may be pulled past the end and springs back
    Clamped = 2,       ///< it stops at the end
};

/// Moves its Content rectangle inside its Viewport (by default its own rectangle) by dragging and
/// by the wheel, and glides on after a drag (Inertia). The content is a child of the viewport,
/// neither turned nor scaled against it. NormalizedPosition is (0, 0) with the content's lower-left
/// end in view and (1, 1) with its upper-right end in view. Main thread only.
class ScrollRect : public EventBehaviour {
public:
    /// Raised with the normalized position whenever the content moves.
    Event<Vector2> OnValueChanged;

    QV_PROPERTY std::shared_ptr<RectTransform> Content() const { return mContent.lock(); }
    QV_PROPERTY void Content(const std::shared_ptr<RectTransform>& aRect) { mContent = aRect; }
    QV_PROPERTY std::shared_ptr<RectTransform> Viewport() const { return mViewport.lock(); }
    QV_PROPERTY void Viewport(const std::shared_ptr<RectTransform>& aRect) { mViewport = aRect; }
    /// Both default true.
    QV_PROPERTY bool Horizontal() const { return mHorizontal; }
    QV_PROPERTY void Horizontal(bool aValue) { mHorizontal = aValue; }
    QV_PROPERTY bool Vertical() const { return mVertical; }
    QV_PROPERTY void Vertical(bool aValue) { mVertical = aValue; }
    /// Default Elastic.
    QV_PROPERTY ScrollMovementType MovementType() const { return mMovementType; }
    QV_PROPERTY void MovementType(ScrollMovementType aValue) { mMovementType = aValue; }
    /// Seconds an elastic view takes to spring back. Default 0.1.
    QV_PROPERTY float Elasticity() const { return mElasticity; }
    QV_PROPERTY void Elasticity(float aValue) { mElasticity = aValue; }
    /// Default true.
    QV_PROPERTY bool Inertia() const { return mInertia; }
    QV_PROPERTY void Inertia(bool aValue) { mInertia = aValue; }
    /// Fraction of the glide speed left after one second. Default 0.135.
    QV_PROPERTY float DecelerationRate() const { return mDeceleration; }
    QV_PROPERTY void DecelerationRate(float aValue) { mDeceleration = aValue; }
    /// Canvas units per wheel step. Default 1.
    QV_PROPERTY float ScrollSensitivity() const { return mSensitivity; }
    QV_PROPERTY void ScrollSensitivity(float aValue) { mSensitivity = aValue; }
    /// Canvas units per second of the glide.
    QV_PROPERTY Vector2 Velocity() const { return mVelocity; }
    QV_PROPERTY void Velocity(const Vector2& aValue) { mVelocity = aValue; }
    QV_PROPERTY Vector2 NormalizedPosition() const;
    QV_PROPERTY void NormalizedPosition(const Vector2& aValue);
    QV_PROPERTY float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    QV_PROPERTY void HorizontalNormalizedPosition(float aValue) { SetNormalized(0, aValue); }
    QV_PROPERTY float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    QV_PROPERTY void VerticalNormalizedPosition(float aValue) { SetNormalized(1, aValue); }
    /// Stops the glide.
    void StopMovement() { mVelocity = Vector2(0, 0); }

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnInitializePotentialDrag(PointerEventData& aData) override;
    void OnBeginDrag(PointerEventData& aData) override;
    void OnDrag(PointerEventData& aData) override;
    void OnEndDrag(PointerEventData& aData) override;
    void OnScroll(PointerEventData& aData) override;

protected:
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    RectTransform* View() const;
    /// Content and view bounds in the view's space: x min, y min, x max, y max. The content's
    /// bounds are grown to the view's size where it is smaller.
    bool Bounds(Vector4& aContent, Vector4& aView) const;
    /// How far the content must move to fill the view after moving by `aDelta`.
    Vector2 Offset(const Vector2& aDelta) const;
    void SetContentPosition(const Vector2& aPosition);
    void SetNormalized(int aAxis, float aValue);
    bool LocalPointer(PointerEventData& aData, Vector2& aLocal) const;

    std::weak_ptr<RectTransform> mContent;
    std::weak_ptr<RectTransform> mViewport;
    bool mHorizontal = true;
    bool mVertical = true;
    ScrollMovementType mMovementType = ScrollMovementType::Elastic;
    float mElasticity = 0.1f;
    bool mInertia = true;
    float mDeceleration = 0.135f;
    float mSensitivity = 1;
    Vector2 mVelocity{0, 0};
    bool mDragging = false;
    Vector2 mPointerStart{0, 0};
    Vector2 mContentStart{0, 0};
    Vector2 mPreviousPosition{0, 0};
    bool mHasPrevious = false;
};

}  // namespace Engine
