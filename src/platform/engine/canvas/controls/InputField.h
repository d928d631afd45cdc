#pragma once

#include <memory>
#include <string>

#include "base/Event.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Selectable.h"

namespace Engine {

/// A line of editable text. Clicking or selecting it starts editing (and asks the platform for
/// text input); typed text is appended, Backspace takes back one character, Return (single line)
/// or leaving it ends editing. The text shows in TextComponent; Placeholder shows while the text
/// is empty. Main thread only.
class InputField : public Selectable {
public:
    /// Raised with the text after each change.
    Event<std::string> OnValueChanged;
    /// Raised with the text when editing ends.
    Event<std::string> OnEndEdit;

    /// UTF-8. Setting it cuts it to CharacterLimit and raises OnValueChanged when it changed.
    QV_PROPERTY std::string Value() const { return mText; }
    QV_PROPERTY void Value(const std::string& aText) { SetText(aText, true); }
    void SetTextWithoutNotify(const std::string& aText) { SetText(aText, false); }
    QV_PROPERTY std::shared_ptr<Text> TextComponent() const { return mTextComponent.lock(); }
    QV_PROPERTY void TextComponent(const std::shared_ptr<Text>& aText);
    QV_PROPERTY std::shared_ptr<Graphic> Placeholder() const { return mPlaceholder.lock(); }
    QV_PROPERTY void Placeholder(const std::shared_ptr<Graphic>& aGraphic);
    /// Characters (code points) kept at most; 0 (the default) for no limit.
    QV_PROPERTY int CharacterLimit() const { return mCharacterLimit; }
    QV_PROPERTY void CharacterLimit(int aValue);
    /// Return inserts a line break instead of ending. Default false.
    QV_PROPERTY bool MultiLine() const { return mMultiLine; }
    QV_PROPERTY void MultiLine(bool aValue) { mMultiLine = aValue; }
    QV_PROPERTY bool IsFocused() const { return mFocused; }

    void ActivateInputField();
    void DeactivateInputField();

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerClick(PointerEventData& aData) override;
    void OnSelect(PointerEventData& aData) override;
    void OnDeselect(PointerEventData& aData) override;
    /// Takes the text typed this frame while editing.
    void OnUpdateSelected(PointerEventData& aData) override;
    void OnSubmit(PointerEventData& aData) override;

protected:
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void SetText(const std::string& aText, bool aNotify);
    void Show();

    std::string mText;
    std::weak_ptr<Text> mTextComponent;
    std::weak_ptr<Graphic> mPlaceholder;
    int mCharacterLimit = 0;
    bool mMultiLine = false;
    bool mFocused = false;
    int mEndedFrame = -1;
};

}  // namespace Engine
