#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas/Font.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/TextAnchor.h"

namespace Engine {

/// UTF-8 text in the rectangle, in one font, size and colour. "\n" starts a new line; lines break
/// at spaces, or between any two characters of Chinese, Japanese or Korean script, or inside a word
/// too long for the line. Characters the font lacks are left out. Main thread only.
class Text : public Graphic {
public:
    QV_PROPERTY std::string Value() const { return mText; }
    QV_PROPERTY void Value(const std::string& aText) { mText = aText; }
    /// Null (the default) uses Font::Default.
    QV_PROPERTY std::shared_ptr<Engine::Font> Font() const;
    QV_PROPERTY void Font(const std::shared_ptr<Engine::Font>& aFont) { mFont = aFont; }
    /// Pixel size, 1 to 512. Default 14.
    QV_PROPERTY int FontSize() const { return mFontSize; }
    QV_PROPERTY void FontSize(int aSize);
    /// Multiplies the font's line height. Default 1.
    QV_PROPERTY float LineSpacing() const { return mLineSpacing; }
    QV_PROPERTY void LineSpacing(float aValue) { mLineSpacing = aValue; }
    /// Default UpperLeft.
    QV_PROPERTY TextAnchor Alignment() const { return mAlignment; }
    QV_PROPERTY void Alignment(TextAnchor aValue) { mAlignment = aValue; }
    /// Default Wrap.
    QV_PROPERTY HorizontalWrapMode HorizontalOverflow() const { return mHorizontal; }
    QV_PROPERTY void HorizontalOverflow(HorizontalWrapMode aValue) { mHorizontal = aValue; }
    /// Default Truncate.
    QV_PROPERTY VerticalWrapMode VerticalOverflow() const { return mVertical; }
    QV_PROPERTY void VerticalOverflow(VerticalWrapMode aValue) { mVertical = aValue; }

    /// The width of the longest line without wrapping, in pixels.
    float PreferredWidth() const override;
    /// The height of every line, wrapped to the rectangle's width when wrapping.
    float PreferredHeight() const override;
    std::shared_ptr<Texture> MainTexture() const override;

    QV_NO_SCRIPT void PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) override;

    /// The code points of UTF-8 text; a bad byte becomes U+FFFD.
    QV_NO_SCRIPT static std::vector<uint32_t> Decode(const std::string& aText);
    /// UTF-8 of code points.
    QV_NO_SCRIPT static std::string Encode(const std::vector<uint32_t>& aCodePoints);

private:
    struct Line {
        std::vector<uint32_t> codePoints;
        float width = 0;
    };
    /// The lines of the text, broken at `aWidth` (0 or less: no breaking).
    const std::vector<Line>& Layout(float aWidth) const;
    void LayoutInto(float aWidth, std::vector<Line>& aLines) const;
    float Advance(uint32_t aCodePoint) const;

    // The lines of the last layout, kept while text, font, size and width stay.
    mutable std::vector<Line> mLines;
    mutable std::string mLaidText;
    mutable uintptr_t mLaidFont = 0;  // the font laid out with, by address
    mutable int mLaidSize = 0;
    mutable int mLaidGeneration = -1;
    mutable float mLaidWidth = -1;

    std::string mText;
    std::shared_ptr<Engine::Font> mFont;
    int mFontSize = 14;
    float mLineSpacing = 1;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    HorizontalWrapMode mHorizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode mVertical = VerticalWrapMode::Truncate;
};

}  // namespace Engine
