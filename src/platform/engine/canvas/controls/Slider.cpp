/*
 * Keeps a number within two bounds and mirrors it in the anchors of the fill and handle
 * rectangles. Changes to the value or its limits go through Set, which clamps, stores, moves the
 * visuals and then raises the event. A press or drag becomes a fraction in UpdateDrag and reaches
 * Set through NormalizedValue and Value.
 */
#include "platform/engine/canvas/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

uint32_t Slider::HandledEvents() const {
    return Selectable::HandledEvents() | EventBit(EventTriggerType::Drag) |
           EventBit(EventTriggerType::InitializePotentialDrag);
}

float Slider::Clamp(float aValue) const {
    // std::clamp needs its low bound first, so the limits are sorted here. A slider from 10 to 0
    // thus works: the value 4 is kept, and its fraction is (4 - 10) / (0 - 10) = 0.6.
    float v = std::clamp(aValue, std::min(mMin, mMax), std::max(mMin, mMax));
    if (mWholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float aValue, bool aNotify) {
    // NaN would pass through the clamp and, being unequal to itself, would count as a change on
    // every call.
    if (std::isnan(aValue)) return;
    const float v = Clamp(aValue);
    const bool changed = v != mValue;
    mValue = v;
    // Runs even when the value is unchanged, since a new limit alters the fraction. It comes
    // before the event, so handlers see the visuals up to date.
    UpdateVisuals();
    if (changed && aNotify) OnValueChanged.Raise(v);
}

void Slider::MinValue(float aValue) {
    mMin = aValue;
    Set(mValue, true);
}

void Slider::MaxValue(float aValue) {
    mMax = aValue;
    Set(mValue, true);
}

void Slider::WholeNumbers(bool aValue) {
    mWholeNumbers = aValue;
    Set(mValue, true);
}

float Slider::NormalizedValue() const {
    if (mMax == mMin) return 0;
    return std::clamp((mValue - mMin) / (mMax - mMin), 0.0f, 1.0f);
}

void Slider::NormalizedValue(float aValue) { Value(mMin + (mMax - mMin) * std::clamp(aValue, 0.0f, 1.0f)); }

void Slider::Direction(SliderDirection aValue) {
    mDirection = aValue;
    UpdateVisuals();
}

void Slider::FillRect(const std::shared_ptr<RectTransform>& aRect) {
    mFill = aRect;
    UpdateVisuals();
}

void Slider::HandleRect(const std::shared_ptr<RectTransform>& aRect) {
    mHandle = aRect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    auto at = [axis](Vector2 v, float f) {
        (axis == 0 ? v.x : v.y) = f;
        return v;
    };
    if (auto fill = mFill.lock()) {
        // Only the slider's axis is changed. At a fraction of 0.25 the fill spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        Vector2 lo = at(fill->AnchorMin(), 0), hi = at(fill->AnchorMax(), 1);
        if (Reversed())
            lo = at(lo, 1 - n);
        else
            hi = at(hi, n);
        fill->AnchorMin(lo);
        fill->AnchorMax(hi);
    }
    if (auto handle = mHandle.lock()) {
        const float place = Reversed() ? 1 - n : n;
        handle->AnchorMin(at(handle->AnchorMin(), place));
        handle->AnchorMax(at(handle->AnchorMax(), place));
    }
}

void Slider::UpdateDrag(PointerEventData& aData) {
    const RectTransform* area = nullptr;
    if (auto handle = mHandle.lock()) area = handle->ParentRect();
    if (!area)
        if (auto fill = mFill.lock()) area = fill->ParentRect();
    // Holds the slider's own rectangle alive while the raw pointer is in use.
    std::shared_ptr<RectTransform> own;
    if (!area) {
        auto owner = Owner();
        own = owner ? owner->Get<RectTransform>() : nullptr;
        area = own.get();
    }
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(aData.position, aData.PressEventCamera(), local)) return;
    const Rect r = area->Rect();
    const int axis = Axis();
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x = -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. Places beyond the ends clamp to 0 or 1.
    const float f = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / size, 0.0f, 1.0f);
    NormalizedValue(Reversed() ? 1 - f : f);
}

void Slider::OnPointerDown(PointerEventData& aData) {
    if (aData.button != PointerButton::Left) return;
    Selectable::OnPointerDown(aData);
    if (IsInteractable()) UpdateDrag(aData);
}

void Slider::OnDrag(PointerEventData& aData) {
    if (aData.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(aData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& aData) { aData.useDragThreshold = false; }

}  // namespace Engine
