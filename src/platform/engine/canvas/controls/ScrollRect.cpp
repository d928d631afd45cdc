/*
 * Moves a content rectangle within a view by dragging, by wheel and by its own speed. Bounds
 * measures both rectangles in the view's space, and Offset derives from them the correction a move
 * needs to keep the view covered. OnBeginDrag stores the starting points OnDrag works from, while
 * OnLateFrame measures the speed of the drag and, once it is over, lets the content coast or
 * spring back. SetContentPosition applies these moves and raises OnValueChanged.
 */
#include "platform/engine/canvas/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// Damps an overstretch, keeping its sign and staying below the view's size however far the pointer
// goes: 100 in a view of 200 gives about 43.
float Rubber(float aOverStretch, float aViewSize) {
    if (aViewSize <= 0) return 0;
    return (1 - 1 / (std::abs(aOverStretch) * 0.55f / aViewSize + 1)) * aViewSize * (aOverStretch < 0 ? -1.0f : 1.0f);
}

float AxisOf(const Vector2& v, int aAxis) { return aAxis == 0 ? v.x : v.y; }
float& AxisOf(Vector2& v, int aAxis) { return aAxis == 0 ? v.x : v.y; }

}  // namespace

uint32_t ScrollRect::HandledEvents() const {
    return EventBit(EventTriggerType::InitializePotentialDrag) | EventBit(EventTriggerType::BeginDrag) |
           EventBit(EventTriggerType::Drag) | EventBit(EventTriggerType::EndDrag) | EventBit(EventTriggerType::Scroll);
}

// Without a live viewport the control's own rectangle serves as the view; callers must expect
// null.
RectTransform* ScrollRect::View() const {
    if (auto view = mViewport.lock()) return view.get();
    auto owner = Owner();
    return owner ? owner->Get<RectTransform>().get() : nullptr;
}

// Both results hold min x, min y, max x, max y. They are meaningful only when this returns true.
bool ScrollRect::Bounds(Vector4& aContent, Vector4& aView) const {
    auto content = mContent.lock();
    RectTransform* view = View();
    if (!content || !view) return false;
    const Rect v = view->Rect();
    aView = Vector4(v.x, v.y, v.x + v.width, v.y + v.height);
    // The content's rectangle in the view's space: its own rectangle moved by its place there.
    const Transform* ct = content->GetTransform();
    const Transform* vt = view->GetTransform();
    if (!ct || !vt) return false;
    const Rect c = content->Rect();
    const Vector3 lo = vt->InverseTransformPoint(ct->TransformPoint(Vector3(c.x, c.y, 0)));
    const Vector3 hi = vt->InverseTransformPoint(ct->TransformPoint(Vector3(c.x + c.width, c.y + c.height, 0)));
    // A negative scale or a half turn swaps the corners, so they are put in order again.
    aContent = Vector4(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
    // Content smaller than the view counts as the view's size, grown about the content's pivot.
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float& cmin = axis == 0 ? aContent.x : aContent.y;
        float& cmax = axis == 0 ? aContent.z : aContent.w;
        const float vsize = axis == 0 ? aView.z - aView.x : aView.w - aView.y;
        // For a view of 200, content of 100 and a pivot of 0.25, the excess of 100 moves the
        // minimum by -25 and the maximum by 75. From here on the content is at least as large as
        // the view.
        const float excess = vsize - (cmax - cmin);
        if (excess > 0) {
            const float p = AxisOf(pivot, axis);
            cmin -= excess * p;
            cmax += excess * (1 - p);
        }
    }
    return true;
}

// The correction to add after moving the content by `aDelta`. With the view at 0 to 200 and
// content at -50 to 250, a move of 80 puts the lower edge at 30, so the result is -30. Since
// Bounds makes the content no smaller than the view, at most one edge per axis can be off.
Vector2 ScrollRect::Offset(const Vector2& aDelta) const {
    Vector2 offset(0, 0);
    if (mMovementType == ScrollMovementType::Unrestricted) return offset;
    Vector4 c, v;
    if (!Bounds(c, v)) return offset;
    const bool axes[] = {mHorizontal, mVertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float d = AxisOf(aDelta, axis);
        const float cmin = (axis == 0 ? c.x : c.y) + d, cmax = (axis == 0 ? c.z : c.w) + d;
        const float vmin = axis == 0 ? v.x : v.y, vmax = axis == 0 ? v.z : v.w;
        const float minOffset = vmin - cmin, maxOffset = vmax - cmax;
        // Gaps up to 0.001 count as none, so float rounding does not set off corrections.
        if (minOffset < -0.001f)
            AxisOf(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            AxisOf(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(const Vector2& aPosition) {
    auto content = mContent.lock();
    if (!content) return;
    Vector2 p = aPosition;
    const Vector2 now = content->AnchoredPosition();
    // An axis that does not scroll keeps its place, and a call that changes nothing raises no
    // event.
    if (!mHorizontal) p.x = now.x;
    if (!mVertical) p.y = now.y;
    if (p.x == now.x && p.y == now.y) return;
    content->AnchoredPosition(p);
    OnValueChanged.Raise(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    Vector4 c, v;
    if (!Bounds(c, v)) return Vector2(0, 0);
    Vector2 out(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float cmin = axis == 0 ? c.x : c.y, csize = axis == 0 ? c.z - c.x : c.w - c.y;
        const float vmin = axis == 0 ? v.x : v.y, vsize = axis == 0 ? v.z - v.x : v.w - v.y;
        const float hidden = csize - vsize;
        // Content at -50 to 250 in a view at 0 to 200 hides 100, of which 50 lie below: 0.5. With
        // nothing hidden the division has no meaning, so the result is 0 or 1 by the side the
        // content is on. Overstretched content gives values outside 0 to 1.
        AxisOf(out, axis) = std::abs(hidden) < 1e-4f ? (vmin > cmin ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalized(int aAxis, float aValue) {
    auto content = mContent.lock();
    Vector4 c, v;
    if (!content || std::isnan(aValue) || !Bounds(c, v)) return;
    const float cmin = aAxis == 0 ? c.x : c.y, csize = aAxis == 0 ? c.z - c.x : c.w - c.y;
    const float vmin = aAxis == 0 ? v.x : v.y, vsize = aAxis == 0 ? v.z - v.x : v.w - v.y;
    // The reverse of NormalizedPosition: with 100 hidden and the view starting at 0, a value of
    // 0.25 wants the content's edge at -25.
    const float wanted = vmin - aValue * (csize - vsize);
    Vector2 p = content->AnchoredPosition();
    AxisOf(p, aAxis) += wanted - cmin;
    const bool keep = aAxis == 0 ? mHorizontal : mVertical;
    if (!keep) return;
    if (std::abs(AxisOf(p, aAxis) - AxisOf(content->AnchoredPosition(), aAxis)) > 0.01f) {
        content->AnchoredPosition(p);
        OnValueChanged.Raise(NormalizedPosition());
    }
    // Stops any coasting, which would otherwise carry the content away from the place just set.
    mVelocity = Vector2(0, 0);
}

void ScrollRect::NormalizedPosition(const Vector2& aValue) {
    // Each axis measures and raises for itself, so listeners may be called twice, the first time
    // with only x moved.
    SetNormalized(0, aValue.x);
    SetNormalized(1, aValue.y);
}

bool ScrollRect::LocalPointer(PointerEventData& aData, Vector2& aLocal) const {
    RectTransform* view = View();
    return view && view->ScreenPointToLocalPoint(aData.position, aData.PressEventCamera(), aLocal);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& aData) {
    // A press halts coasting content even if no drag follows.
    if (aData.button == PointerButton::Left) mVelocity = Vector2(0, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& aData) {
    auto content = mContent.lock();
    if (aData.button != PointerButton::Left || !content || !IsActiveAndEnabled()) return;
    // From where the press began, so the content keeps to the finger through the drag threshold.
    RectTransform* view = View();
    if (!view || !view->ScreenPointToLocalPoint(aData.pressPosition, aData.PressEventCamera(), mPointerStart)) return;
    mContentStart = content->AnchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& aData) {
    auto content = mContent.lock();
    Vector2 local;
    if (!mDragging || aData.button != PointerButton::Left || !content || !LocalPointer(aData, local)) return;
    // Worked out from the start of the drag and not from the last position, so damping does not
    // pile up from one event to the next.
    Vector2 position = mContentStart + (local - mPointerStart);
    // Bounds sees the content where it is now, so the move is given relative to that.
    const Vector2 offset = Offset(position - content->AnchoredPosition());
    position = position + offset;
    // The offset has put the content exactly at the edge; taking off the damped part lets it go
    // past. Pulled 100 too far in a view of 200, it ends about 43 beyond the edge. A nonzero
    // offset implies that Bounds succeeded.
    if (mMovementType == ScrollMovementType::Elastic) {
        Vector4 c, v;
        Bounds(c, v);
        if (offset.x != 0) position.x -= Rubber(offset.x, v.z - v.x);
        if (offset.y != 0) position.y -= Rubber(offset.y, v.w - v.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& aData) {
    // The speed is left as it is, for OnLateFrame to coast with.
    if (aData.button == PointerButton::Left) mDragging = false;
}

void ScrollRect::OnScroll(PointerEventData& aData) {
    auto content = mContent.lock();
    if (!content || !IsActiveAndEnabled()) return;
    Vector2 delta = aData.scrollDelta;
    // The wheel scrolls up and down; a view that only scrolls sideways takes it sideways.
    delta.y = -delta.y;
    if (!mVertical && mHorizontal && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    if (!mHorizontal && mVertical && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    Vector2 position = content->AnchoredPosition() + delta * mSensitivity;
    // Elastic content may overshoot here; OnLateFrame brings it back.
    if (mMovementType == ScrollMovementType::Clamped)
        position = position + Offset(position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnDisabled() {
    mDragging = false;
    mVelocity = Vector2(0, 0);
    // Keeps the first frame after enabling from measuring a speed against an outdated position.
    mHasPrevious = false;
}

void ScrollRect::OnLateFrame() {
    auto content = mContent.lock();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = Offset(Vector2(0, 0));
    if (!mDragging && dt > 0 && (offset.x != 0 || offset.y != 0 || mVelocity.x != 0 || mVelocity.y != 0)) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = AxisOf(position, axis);
            float& v = AxisOf(mVelocity, axis);
            const float o = AxisOf(offset, axis);
            if (mMovementType == ScrollMovementType::Elastic && o != 0) {
                // Springs back over the elasticity time.
                const float step = mElasticity > 0 ? std::min(1.0f, dt / mElasticity) : 1.0f;
                // With a frame of 0.02 s and an elasticity of 0.1, each frame covers a fifth of
                // what is left. The cap at 1 keeps a long frame from overshooting the edge.
                p += o * step;
                v = 0;
            } else if (mInertia) {
                // The deceleration is the share of speed left after one second, whatever the frame
                // rate: at 0.25, half is left after 0.5 s.
                v *= std::pow(mDeceleration, dt);
                // The decay alone only approaches zero, so slow movement is ended here.
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (mMovementType == ScrollMovementType::Clamped) {
            // Tests the new position before it is applied; an axis that hits the edge also loses
            // its speed.
            const Vector2 clamp = Offset(position - content->AnchoredPosition());
            position = position + clamp;
            if (clamp.x != 0) mVelocity.x = 0;
            if (clamp.y != 0) mVelocity.y = 0;
        }
        SetContentPosition(position);
    }
    const Vector2 now = content->AnchoredPosition();
    if (mDragging && mInertia && dt > 0 && mHasPrevious) {
        const Vector2 speed = (now - mPreviousPosition) / dt;
        // Blends towards the measured speed to smooth out jerks: a frame of 0.02 s takes 20% of
        // it, one of 0.1 s or longer all of it.
        mVelocity = Vector2::Lerp(mVelocity, speed, std::min(1.0f, dt * 10));
    }
    // Recorded outside drags too, so a drag's first frame has a recent position to compare with.
    mPreviousPosition = now;
    mHasPrevious = true;
}

}  // namespace Engine
