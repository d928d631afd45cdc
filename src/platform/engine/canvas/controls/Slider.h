#pragma once

#include <memory>

#include "base/Event.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/controls/Selectable.h"

namespace Engine {

/// Which way a slider's value grows.
enum class SliderDirection {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

/// A value between a minimum and a maximum that the pointer sets by pressing or dragging along the
/// slider. The fill rectangle's anchors cover the part up to the value, the handle's anchors sit at
/// the value; the pointer's place is measured over the handle's parent rectangle (else the fill's,
/// else the slider's own). Main thread only.
class Slider : public Selectable {
public:
    /// Raised with the new value whenever it changes through Value or the pointer.
    Event<float> OnValueChanged;

    /// Default 0 and 1.
    QV_PROPERTY float MinValue() const { return mMin; }
    QV_PROPERTY void MinValue(float aValue);
    QV_PROPERTY float MaxValue() const { return mMax; }
    QV_PROPERTY void MaxValue(float aValue);
    /// Values are rounded to whole numbers. Default false.
    QV_PROPERTY bool WholeNumbers() const { return mWholeNumbers; }
    QV_PROPERTY void WholeNumbers(bool aValue);
    /// Kept between the minimum and maximum.
    QV_PROPERTY float Value() const { return mValue; }
    QV_PROPERTY void Value(float aValue) { Set(aValue, true); }
    /// The value as a fraction from the minimum (0) to the maximum (1).
    QV_PROPERTY float NormalizedValue() const;
    QV_PROPERTY void NormalizedValue(float aValue);
    /// Default LeftToRight.
    QV_PROPERTY SliderDirection Direction() const { return mDirection; }
    QV_PROPERTY void Direction(SliderDirection aValue);
    QV_PROPERTY std::shared_ptr<RectTransform> FillRect() const { return mFill.lock(); }
    QV_PROPERTY void FillRect(const std::shared_ptr<RectTransform>& aRect);
    QV_PROPERTY std::shared_ptr<RectTransform> HandleRect() const { return mHandle.lock(); }
    QV_PROPERTY void HandleRect(const std::shared_ptr<RectTransform>& aRect);

    /// Sets the value without raising OnValueChanged.
    void SetValueWithoutNotify(float aValue) { Set(aValue, false); }

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerDown(PointerEventData& aData) override;
    void OnDrag(PointerEventData& aData) override;
    /// A slider drags from the first pixel.
    void OnInitializePotentialDrag(PointerEventData& aData) override;

private:
    void Set(float aValue, bool aNotify);
    float Clamp(float aValue) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& aData);
    bool Reversed() const {
        return mDirection == SliderDirection::RightToLeft || mDirection == SliderDirection::TopToBottom;
    }
    int Axis() const {
        return mDirection == SliderDirection::LeftToRight || mDirection == SliderDirection::RightToLeft ? 0 : 1;
    }

    float mMin = 0;
    float mMax = 1;
    bool mWholeNumbers = false;
    float mValue = 0;
    SliderDirection mDirection = SliderDirection::LeftToRight;
    std::weak_ptr<RectTransform> mFill;
    std::weak_ptr<RectTransform> mHandle;
};

}  // namespace Engine
