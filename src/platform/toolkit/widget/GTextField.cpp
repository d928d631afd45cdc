/*
 * Wraps an engine text component as a widget. Setters pass their value on to the component; text,
 * colour, font name and alignment are also kept in members, which the getters answer from. Font
 * size has no copy here and is read back from the component.
 */
#include "platform/toolkit/widget/GTextField.h"

#include "platform/engine/canvas/Text.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/package/FontManager.h"

namespace Toolkit {

GTextField::GTextField() {
    mLabel = DisplayObject()->GameObject()->Add<Engine::Text>();
    mLabel->RaycastTarget(false);
    // mColor is already opaque black from its member initialiser, so the component and Color()
    // agree before a setter has run.
    mLabel->Color(mColor);
    mLabel->Font(FontManager::GetFont(""));
    mLabel->Alignment(Engine::TextAnchor::MiddleLeft);
    DisplayObject()->Graphics(mLabel);
}

void GTextField::Text(const std::string& aText) {
    mText = aText;
    mLabel->Value(aText);
}

int GTextField::FontSize() const { return mLabel->FontSize(); }

void GTextField::FontSize(int aSize) { mLabel->FontSize(aSize); }

void GTextField::Color(const Engine::Color& aColor) {
    mColor = aColor;
    mLabel->Color(aColor);
}

void GTextField::Font(const std::string& aName) {
    mFont = aName;
    mLabel->Font(FontManager::GetFont(aName));
}

void GTextField::Align(const std::string& aAlign) {
    mAlign = aAlign;
    // A name other than "center" or "right" draws left-aligned, while Align() still returns the
    // name as given.
    mLabel->Alignment(aAlign == "center"  ? Engine::TextAnchor::MiddleCenter
                      : aAlign == "right" ? Engine::TextAnchor::MiddleRight
                                          : Engine::TextAnchor::MiddleLeft);
}

bool GTextField::GetGearColor(Engine::Color& aColor) const {
    // Returning true tells a colour gear that there is a colour to store; on false,
    // GearBase::UpdateState leaves its values alone.
    aColor = mColor;
    return true;
}

}  // namespace Toolkit
