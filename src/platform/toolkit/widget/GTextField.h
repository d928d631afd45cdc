#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "platform/engine/canvas/Text.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

/// A line or block of text in a font of the font cache.
class GTextField : public GObject {
public:
    GTextField();

    std::string ClassName() const override { return "GTextField"; }
    std::string Text() const override { return mText; }
    void Text(const std::string& aText) override;
    QV_PROPERTY int FontSize() const;
    QV_PROPERTY void FontSize(int aSize);
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor);
    /// A font of the font cache; unknown names draw in the default font.
    QV_PROPERTY std::string Font() const { return mFont; }
    QV_PROPERTY void Font(const std::string& aName);
    /// "left", "center" or "right"; the text is centred vertically.
    QV_PROPERTY std::string Align() const { return mAlign; }
    QV_PROPERTY void Align(const std::string& aAlign);

    QV_NO_SCRIPT bool GetGearColor(Engine::Color& aColor) const override;
    QV_NO_SCRIPT void SetGearColor(const Engine::Color& aColor) override { Color(aColor); }

protected:
    std::shared_ptr<Engine::Text> mLabel;

private:
    std::string mText;
    std::string mFont;
    std::string mAlign = "left";
    Engine::Color mColor{0, 0, 0, 1};
};

}  // namespace Toolkit
