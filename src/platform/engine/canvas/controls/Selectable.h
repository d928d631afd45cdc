#pragma once

#include <memory>

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/controls/ColorBlock.h"
#include "platform/engine/input/pointer/EventBehaviour.h"

namespace Engine {

/// A control the pointer can use: it tracks whether the pointer is over it and pressing it (the
/// left button or a finger), whether it is selected, and tints its target graphic by that state.
/// A press selects it in the current event system. It is not interactable while Interactable is
/// false or a canvas group above says so. Main thread only.
class Selectable : public EventBehaviour {
public:
    /// Default true.
    QV_PROPERTY bool Interactable() const { return mInteractable; }
    QV_PROPERTY void Interactable(bool aValue);
    /// Interactable, and allowed by the canvas groups above.
    virtual bool IsInteractable() const;
    /// The graphic that shows the state; by default the graphic on the same object when the
    /// control is added.
    QV_PROPERTY std::shared_ptr<Graphic> TargetGraphic() const { return mTargetGraphic.lock(); }
    QV_PROPERTY void TargetGraphic(const std::shared_ptr<Graphic>& aGraphic) { mTargetGraphic = aGraphic; }
    QV_PROPERTY ColorBlock Colors() const { return mColors; }
    QV_PROPERTY void Colors(const ColorBlock& aColors);

    /// The pointer is over the control.
    QV_PROPERTY bool IsPointerInside() const { return mPointerInside; }
    /// The primary button or a finger is down on it.
    QV_PROPERTY bool IsPointerDown() const { return mPointerDown; }
    QV_PROPERTY bool HasSelection() const { return mHasSelection; }
    /// The state the control shows now.
    QV_PROPERTY SelectionState CurrentSelectionState() const;
    /// Makes it the event system's selection.
    void Select();

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerEnter(PointerEventData& aData) override;
    void OnPointerExit(PointerEventData& aData) override;
    void OnPointerDown(PointerEventData& aData) override;
    void OnPointerUp(PointerEventData& aData) override;
    void OnSelect(PointerEventData& aData) override;
    void OnDeselect(PointerEventData& aData) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    /// Tints the target graphic for `aState`, at once or over the fade duration.
    virtual void DoStateTransition(SelectionState aState, bool aInstant);
    /// DoStateTransition for the current state.
    void EvaluateAndTransition(bool aInstant = false);

private:
    bool mInteractable = true;
    std::weak_ptr<Graphic> mTargetGraphic;
    ColorBlock mColors;
    bool mPointerInside = false;
    bool mPointerDown = false;
    bool mHasSelection = false;
};

}  // namespace Engine
