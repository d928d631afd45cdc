/*
 * Raises OnClick for a left click or a submit, both by way of Press, which ignores them while the
 * button is inactive or not interactable. A submit also shows the pressed state until FadeBack
 * returns it to the current one.
 */
#include "platform/engine/canvas/controls/Button.h"

#include "platform/engine/input/pointer/PointerEventData.h"

namespace Engine {

uint32_t Button::HandledEvents() const {
    return Selectable::HandledEvents() | EventBit(EventTriggerType::PointerClick) | EventBit(EventTriggerType::Submit);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData& aData) {
    if (aData.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(PointerEventData&) {
    Press();
    // Asked again, as an OnClick listener may have disabled the button.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    StartRoutine(FadeBack(Colors().fadeDuration));
}

Routine Button::FadeBack(float aSeconds) {
    co_await Routine::RealSeconds(aSeconds);
    EvaluateAndTransition();
}

}  // namespace Engine
