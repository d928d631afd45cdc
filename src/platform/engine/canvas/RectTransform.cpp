/*
 * Works out a rectangle from anchors, pivot, position and size delta, and moves the object's
 * Transform to match. Rect computes the size afresh on each call, asking parent rectangles up the
 * hierarchy, while UpdateLayout writes positions down it. OffsetMin and OffsetMax are not stored:
 * they are read from, and written back to, the anchored position and size delta.
 * ScreenPointToLocalPoint goes the other way, from the screen into the rectangle's own space.
 */
#include "platform/engine/canvas/RectTransform.h"

#include <cmath>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

// Each axis has its own fraction, which lets UpdateLayout pass the pivot as `t`.
Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return Vector2(a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y);
}

}  // namespace

void RectTransform::AnchorMin(const Vector2& aValue) {
    mAnchorMin = aValue;
    Changed();
}
void RectTransform::AnchorMax(const Vector2& aValue) {
    mAnchorMax = aValue;
    Changed();
}
void RectTransform::AnchoredPosition(const Vector2& aValue) {
    mAnchoredPosition = aValue;
    Changed();
}
void RectTransform::SizeDelta(const Vector2& aValue) {
    mSizeDelta = aValue;
    Changed();
}
void RectTransform::Pivot(const Vector2& aValue) {
    mPivot = aValue;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    // The lower left corner measured from the lower anchors: position 10, size delta 100 and pivot
    // 0.5 give -40, and OffsetMax gives 60.
    return Vector2(mAnchoredPosition.x - mSizeDelta.x * mPivot.x, mAnchoredPosition.y - mSizeDelta.y * mPivot.y);
}

Vector2 RectTransform::OffsetMax() const {
    return Vector2(mAnchoredPosition.x + mSizeDelta.x * (1 - mPivot.x),
                   mAnchoredPosition.y + mSizeDelta.y * (1 - mPivot.y));
}

void RectTransform::OffsetMin(const Vector2& aValue) {
    const Vector2 change = aValue - OffsetMin();
    mSizeDelta = mSizeDelta - change;
    // Moving the position by the part beyond the pivot keeps the opposite corner still. Going from
    // -40 to -20 with pivot 0.5 turns size delta 100 into 80 and position 10 into 20, and
    // OffsetMax stays 60.
    mAnchoredPosition = mAnchoredPosition + Vector2(change.x * (1 - mPivot.x), change.y * (1 - mPivot.y));
    Changed();
}

void RectTransform::OffsetMax(const Vector2& aValue) {
    const Vector2 change = aValue - OffsetMax();
    mSizeDelta = mSizeDelta + change;
    // The mirror of OffsetMin's setter: the position moves by the pivot's share, so the lower left
    // corner stays.
    mAnchoredPosition = mAnchoredPosition + Vector2(change.x * mPivot.x, change.y * mPivot.y);
    Changed();
}

RectTransform* RectTransform::ParentRect() const {
    auto owner = Owner();
    SceneObject* parent = owner ? owner->Parent() : nullptr;
    return parent ? parent->Get<RectTransform>().get() : nullptr;
}

Engine::Rect RectTransform::Rect() const {
    // Without a RectTransform on the parent the anchors have no effect and the size delta is the
    // size.
    Vector2 size = mSizeDelta;
    if (const RectTransform* parent = ParentRect()) {
        const Engine::Rect p = parent->Rect();
        // Anchors from 0 to 1 in a parent 200 wide, with a size delta of -20, give a width of 180.
        size = Vector2((mAnchorMax.x - mAnchorMin.x) * p.width + mSizeDelta.x,
                       (mAnchorMax.y - mAnchorMin.y) * p.height + mSizeDelta.y);
    }
    // The pivot is the local origin: a width of 180 with pivot 0.5 starts at x = -90.
    return Engine::Rect(-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(int aAxis, float aSize) {
    if (aAxis != 0 && aAxis != 1) return;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? (aAxis == 0 ? parent->Rect().width : parent->Rect().height) : 0;
    // Solves Rect's size formula for the size delta: anchors spanning half of a 200 wide parent
    // take up 100, so a size of 150 needs a delta of 50.
    const float anchors = aAxis == 0 ? mAnchorMax.x - mAnchorMin.x : mAnchorMax.y - mAnchorMin.y;
    (aAxis == 0 ? mSizeDelta.x : mSizeDelta.y) = aSize - anchors * parentSize;
    Changed();
}

void RectTransform::UpdateLayout() {
    auto owner = Owner();
    if (!owner) return;
    // When the parent has no RectTransform, the object's own position is left as it is.
    if (const RectTransform* parent = ParentRect()) {
        const Engine::Rect p = parent->Rect();
        // The anchored position counts from the point at the pivot's fraction between the anchors.
        // With a parent from -100 to 100, anchors 0 to 1, pivot 0.5 and position 10, local x
        // becomes 10.
        const Vector2 at = Lerp(mAnchorMin, mAnchorMax, mPivot);
        const Vector2 position(p.x + p.width * at.x + mAnchoredPosition.x, p.y + p.height * at.y + mAnchoredPosition.y);
        Transform& t = owner->GetTransform();
        const Vector3 local = t.LocalPosition();
        // Writes only a changed position, and keeps z, which the layout does not govern.
        if (local.x != position.x || local.y != position.y) t.LocalPosition(Vector3(position.x, position.y, local.z));
    }
    Transform& t = owner->GetTransform();
    for (int i = 0, n = t.ChildCount(); i < n; ++i) {
        Transform* child = t.GetChild(i);
        auto childOwner = child ? child->Owner() : nullptr;
        // A child without a RectTransform ends the descent on its branch; rectangles below it are
        // not updated from here.
        if (auto rect = childOwner ? childOwner->Get<RectTransform>() : nullptr) rect->UpdateLayout();
    }
}

std::vector<Vector3> RectTransform::GetWorldCorners() const {
    const Engine::Rect r = Rect();
    const Transform* t = GetTransform();
    std::vector<Vector3> corners = {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0),
                                    Vector3(r.x + r.width, r.y + r.height, 0), Vector3(r.x + r.width, r.y, 0)};
    if (t)
        for (auto& c : corners) c = t->TransformPoint(c);
    return corners;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& aScreen, Camera* aCamera, Vector2& aLocal) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    // Without a camera, screen pixels are taken as world x and y, and the ray runs along z from
    // far in front.
    Vector3 origin(aScreen.x, aScreen.y, -100000), direction(0, 0, 1);
    if (aCamera) {
        const Ray ray = aCamera->ScreenPointToRay(Vector3(aScreen.x, aScreen.y, 0));
        origin = ray.origin;
        direction = ray.direction;
    }
    const Vector3 normal = t->Forward();
    const Vector3 point = t->Position();
    const float along = Vector3::Dot(direction, normal);
    // A ray nearly parallel to the plane has no usable crossing; `aLocal` is then left untouched.
    if (std::abs(along) < 1e-6f) return false;
    // This may be negative, for a plane behind the ray's origin, and still counts as a hit here.
    const float distance = Vector3::Dot(point - origin, normal) / along;
    const Vector3 hit = origin + direction * distance;
    const Vector3 local = t->InverseTransformPoint(hit);
    aLocal = Vector2(local.x, local.y);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& aScreen, Camera* aCamera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(aScreen, aCamera, local) && Rect().Contains(local);
}

}  // namespace Engine
