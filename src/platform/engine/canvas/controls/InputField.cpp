/*
 * Holds the edited text and passes typed and assigned changes alike through SetText, which
 * filters, cuts, shows and then announces them. Editing lasts from ActivateInputField to
 * DeactivateInputField, and OnUpdateSelected applies typed input only in between. The frame in
 * which editing ended is kept for OnSubmit to compare.
 */
#include "platform/engine/canvas/controls/InputField.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/time/Time.h"

namespace Engine {

uint32_t InputField::HandledEvents() const {
    return Selectable::HandledEvents() | EventBit(EventTriggerType::PointerClick) |
           EventBit(EventTriggerType::UpdateSelected) | EventBit(EventTriggerType::Submit);
}

void InputField::TextComponent(const std::shared_ptr<Text>& aText) {
    mTextComponent = aText;
    Show();
}

void InputField::Placeholder(const std::shared_ptr<Graphic>& aGraphic) {
    mPlaceholder = aGraphic;
    Show();
}

void InputField::CharacterLimit(int aValue) {
    mCharacterLimit = aValue < 0 ? 0 : aValue;
    // Setting the text again cuts what is already there to the new limit.
    SetText(mText, true);
}

void InputField::SetText(const std::string& aText, bool aNotify) {
    std::vector<uint32_t> codePoints = Text::Decode(aText);
    // Line breaks go before the limit is applied and use none of it: with a limit of 3, "a\nbcd"
    // becomes "abc".
    if (!mMultiLine) std::erase_if(codePoints, [](uint32_t c) { return c == '\n' || c == '\r'; });
    if (mCharacterLimit > 0 && codePoints.size() > static_cast<size_t>(mCharacterLimit))
        codePoints.resize(static_cast<size_t>(mCharacterLimit));
    std::string text = Text::Encode(codePoints);
    // Compared after filtering, so input cut back to the same text raises nothing.
    const bool changed = text != mText;
    mText = std::move(text);
    Show();
    if (changed && aNotify) OnValueChanged.Raise(mText);
}

void InputField::Show() {
    if (auto text = mTextComponent.lock()) text->Value(mText);
    if (auto placeholder = mPlaceholder.lock()) placeholder->Enabled(mText.empty());
}

void InputField::ActivateInputField() {
    // A click and a selection may both arrive here; the second finds the field focused and does
    // nothing.
    if (mFocused || !IsActiveAndEnabled() || !IsInteractable()) return;
    mFocused = true;
    Input::SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before OnEndEdit is raised, so a listener that deactivates the field again does not
    // raise it twice.
    mFocused = false;
    mEndedFrame = Time::FrameCount();
    Input::SetTextInputActive(false);
    OnEndEdit.Raise(mText);
}

void InputField::OnPointerClick(PointerEventData& aData) {
    if (aData.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect(PointerEventData& aData) {
    Selectable::OnSelect(aData);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& aData) {
    DeactivateInputField();
    Selectable::OnDeselect(aData);
}

void InputField::OnUpdateSelected(PointerEventData&) {
    if (!mFocused) return;
    const std::string typed = Input::InputString();
    if (typed.empty()) return;
    std::vector<uint32_t> codePoints = Text::Decode(mText);
    bool submitted = false;
    for (uint32_t c : Text::Decode(typed)) {
        if (c == '\b') {
            if (!codePoints.empty()) codePoints.pop_back();
        } else if (c == '\n' || c == '\r') {
            if (mMultiLine) {
                codePoints.push_back('\n');
            } else {
                // Whatever was typed after Return in the same frame is dropped.
                submitted = true;
                break;
            }
        } else if (c >= 0x20 && c != 0x7F) {
            // Checked at each character so that order counts: at a limit of 3, typing "d" and
            // Backspace after "abc" leaves "ab".
            if (mCharacterLimit == 0 || codePoints.size() < static_cast<size_t>(mCharacterLimit))
                codePoints.push_back(c);
        }
    }
    // Stored before editing ends, so OnEndEdit carries the final text.
    SetText(Text::Encode(codePoints), true);
    if (submitted) DeactivateInputField();
}

void InputField::OnSubmit(PointerEventData&) {
    // The Return that ended editing in this frame does not start it again.
    if (!mFocused && mEndedFrame != Time::FrameCount()) ActivateInputField();
}

void InputField::OnDisabled() {
    DeactivateInputField();
    Selectable::OnDisabled();
}

void InputField::OnDestroyed() {
    OnValueChanged.Clear();
    OnEndEdit.Clear();
}

}  // namespace Engine
