/*
 * Adds click, down, up, enter, exit and long-press events and a text label to a selectable. The
 * pointer overrides keep isPointerDown and isPointerInside and call the matching method, which
 * checks Active() and, where needed, those flags before raising its event. Down also starts
 * LongPress, a routine that runs until isPointerDown clears, so the order of flag writes and calls
 * matters.
 */
#include "host/ui/canvas/UIButtonExtension.h"

#include "platform/engine/canvas/Text.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/routine/Routine.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::UI {

// Searches direct children only. A child named "Text" is final: if it has no Text component the
// result is null, and the first child is not tried.
Engine::Text* UIButtonExtension::Label() const {
    const auto owner = Owner();
    if (!owner) return nullptr;
    auto& transform = owner->GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (auto* child = transform.GetChild(i); child && child->Owner()->Name() == "Text")
            return child->Owner()->Get<Engine::Text>().get();
    if (transform.ChildCount() > 0)
        if (auto* first = transform.GetChild(0)) return first->Owner()->Get<Engine::Text>().get();
    return nullptr;
}

std::string UIButtonExtension::text() const {
    const auto* label = Label();
    return label ? label->Value() : "";
}

void UIButtonExtension::text(const std::string& aText) {
    if (auto* label = Label()) label->Value(aText);
}

void UIButtonExtension::Press() {
    if (Active() && IsInteractable()) mClickEvt.Raise();
}

void UIButtonExtension::Down() {
    if (!Active() || !IsInteractable()) return;
    StartRoutine(LongPress());
    mDownEvt.Raise();
}

void UIButtonExtension::Up() {
    if (Active() && IsInteractable() && isPointerDown) mUpEvt.Raise();
}

void UIButtonExtension::Enter() {
    if (Active()) mEnterEvt.Raise();
}

void UIButtonExtension::Exit() {
    if (Active() && isPointerInside) mExitEvt.Raise();
}

void UIButtonExtension::LongDown() {
    if (Active() && isPointerDown) mLongDownEvt.Raise();
}

Engine::Routine UIButtonExtension::LongPress() {
    downTime = static_cast<float>(Engine::Time::GameTime());
    while (isPointerDown) {
        // With a wait of 0.5 and a press at 10.0, a frame at 10.52 fires; if OnLongDownContinue is
        // set, the next firing comes after 11.02.
        if (static_cast<float>(Engine::Time::GameTime()) - downTime > OnLongDownWaitTime) {
            LongDown();
            if (!OnLongDownContinue) co_return;
            downTime = static_cast<float>(Engine::Time::GameTime());
            continue;
        }
        co_await Engine::Routine::NextFrame();
    }
}

Engine::Routine UIButtonExtension::AfterSubmit(float aFade) {
    float elapsed = 0;
    // Counts unscaled time, so a slowed game clock does not prolong the pressed look. A fade of 0
    // waits for no frame.
    while (elapsed < aFade) {
        co_await Engine::Routine::NextFrame();
        elapsed += Engine::Time::UnscaledDeltaTime();
    }
    EvaluateAndTransition(false);
}

uint32_t UIButtonExtension::HandledEvents() const {
    return Engine::Selectable::HandledEvents() | Engine::EventBit(Engine::EventTriggerType::PointerClick) |
           Engine::EventBit(Engine::EventTriggerType::Submit);
}

void UIButtonExtension::OnPointerDown(Engine::PointerEventData& aData) {
    if (aData.button != Engine::PointerButton::Left) return;
    // Set before Down(), because LongPress loops only while this flag is true.
    isPointerDown = true;
    mPressPosition = aData.pressPosition;
    Down();
    Engine::Selectable::OnPointerDown(aData);
}

void UIButtonExtension::OnPointerUp(Engine::PointerEventData& aData) {
    if (aData.button != Engine::PointerButton::Left) return;
    // Up() raises only while isPointerDown is still set, so the flag is cleared afterwards.
    Up();
    isPointerDown = false;
    Engine::Selectable::OnPointerUp(aData);
}

void UIButtonExtension::OnPointerEnter(Engine::PointerEventData& aData) {
    Engine::Selectable::OnPointerEnter(aData);
    isPointerInside = true;
    Enter();
}

void UIButtonExtension::OnPointerExit(Engine::PointerEventData& aData) {
    Engine::Selectable::OnPointerExit(aData);
    // On a touch device with no touches left, the exit event is skipped but the flag still clears.
    if (!Engine::Input::TouchSupported() || Engine::Input::TouchCount() > 0) Exit();
    isPointerInside = false;
}

void UIButtonExtension::OnPointerClick(Engine::PointerEventData& aData) {
    if (aData.button == Engine::PointerButton::Left) Press();
}

void UIButtonExtension::OnSubmit(Engine::PointerEventData&) {
    Press();
    // Checked again because a click handler may have just disabled the control, which must then
    // not be shown as pressed.
    if (!Active() || !IsInteractable()) return;
    DoStateTransition(Engine::SelectionState::Pressed, false);
    StartRoutine(AfterSubmit(Colors().fadeDuration));
}

// Clearing isPointerDown also ends a running LongPress; no up or exit event is raised here.
void UIButtonExtension::OnDisabled() {
    isPointerDown = false;
    isPointerInside = false;
    Engine::Selectable::OnDisabled();
}

}  // namespace Quorvalin::Framework::UI
