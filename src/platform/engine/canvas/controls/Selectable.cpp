/*
 * Turns pointer and selection events into one visual state and fades the target graphic's colour
 * to match. The handlers record flags and then call EvaluateAndTransition, which works the state
 * out afresh from those flags and from IsInteractable. The selection flag follows the Select and
 * Deselect events, not the press itself: a press only asks the event system to select the owner.
 */
#include "platform/engine/canvas/controls/Selectable.h"

#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

void Selectable::OnCreated() {
    auto owner = Owner();
    // A target assigned earlier is kept; the owner's own graphic is only the fallback.
    if (owner && mTargetGraphic.expired()) mTargetGraphic = owner->Get<Graphic>();
}

void Selectable::OnEnabled() { EvaluateAndTransition(true); }

void Selectable::OnDisabled() {
    mPointerDown = false;
    mPointerInside = false;
    mHasSelection = false;
    // Called directly because EvaluateAndTransition does nothing unless the control is active and
    // enabled, which would leave the old tint in place.
    DoStateTransition(SelectionState::Normal, true);
}

uint32_t Selectable::HandledEvents() const {
    return EventBit(EventTriggerType::PointerEnter) | EventBit(EventTriggerType::PointerExit) |
           EventBit(EventTriggerType::PointerDown) | EventBit(EventTriggerType::PointerUp) |
           EventBit(EventTriggerType::Select) | EventBit(EventTriggerType::Deselect);
}

void Selectable::Interactable(bool aValue) {
    if (mInteractable == aValue) return;
    mInteractable = aValue;
    // Forgets the press, so making the control interactable again does not show Pressed for a
    // press begun before.
    if (!aValue) mPointerDown = false;
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    if (!mInteractable) return false;
    auto owner = Owner();
    return !owner || CanvasGroup::AllowsInteraction(*owner);
}

void Selectable::Colors(const ColorBlock& aColors) {
    mColors = aColors;
    EvaluateAndTransition(true);
}

// The order of the tests is the priority. A selected control under the pointer shows Pressed while
// held and Selected after release; Highlighted appears only without a selection.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (mPointerDown) return SelectionState::Pressed;
    if (mHasSelection) return SelectionState::Selected;
    if (mPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::Current();
    // A request made while the system is already changing its selection is ignored.
    if (!system || system->AlreadySelecting()) return;
    system->SetSelectedGameObject(Owner());
}

void Selectable::DoStateTransition(SelectionState aState, bool aInstant) {
    auto graphic = mTargetGraphic.lock();
    if (!graphic) return;
    Color tint = mColors.normalColor;
    switch (aState) {
        case SelectionState::Highlighted:
            tint = mColors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = mColors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = mColors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = mColors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    graphic->CrossFadeColor(tint * mColors.colorMultiplier, aInstant ? 0 : mColors.fadeDuration, true, true);
}

void Selectable::EvaluateAndTransition(bool aInstant) {
    if (IsActiveAndEnabled()) DoStateTransition(CurrentSelectionState(), aInstant);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerDown(PointerEventData& aData) {
    if (aData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the control is not interactable; CurrentSelectionState tests Disabled
    // first, so the press does not show then.
    mPointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& aData) {
    if (aData.button != PointerButton::Left) return;
    mPointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(PointerEventData&) {
    mHasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(PointerEventData&) {
    mHasSelection = false;
    EvaluateAndTransition();
}

}  // namespace Engine
