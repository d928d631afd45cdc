/*
 * Makes the inherited label editable by adding an input field to the same scene object. Typed text
 * reaches listeners through onChanged. Reads go to the input field, because typing does not update
 * the base class's copy of the text.
 */
#include "platform/toolkit/widget/GTextInput.h"

#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/DisplayObject.h"

namespace Toolkit {

GTextInput::GTextInput() {
    // The base constructor turned this off, but the label is now the input field's target graphic
    // and has to be hit by touches.
    mLabel->RaycastTarget(true);
    mInput = DisplayObject()->GameObject()->Add<Engine::InputField>();
    mInput->TextComponent(mLabel);
    mInput->TargetGraphic(mLabel);
    mInput->OnValueChanged.Add([this](std::string aText) { onChanged.Raise(aText); });
}

std::string GTextInput::Text() const { return mInput->Value(); }

void GTextInput::Text(const std::string& aText) {
    GTextField::Text(aText);
    // Set without notifying, so that onChanged stays an event for typing and a handler may call
    // this setter without raising it again.
    mInput->SetTextWithoutNotify(aText);
}

int GTextInput::MaxLength() const { return mInput->CharacterLimit(); }

void GTextInput::MaxLength(int aLength) { mInput->CharacterLimit(aLength); }

}  // namespace Toolkit
