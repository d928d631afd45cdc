/*
 * Turns UTF-8 text into lines of code points, and those lines into textured quads. PopulateShape
 * and both preferred sizes go through Layout, which hands back the lines of the last call while
 * its inputs match and otherwise has LayoutInto break the text again. Decode supplies the code
 * points and Advance the glyph widths for that. The kept lines are state shared by const methods:
 * a Layout call with another width overwrites the lines an earlier call returned by reference.
 */
#include "platform/engine/canvas/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool BreaksAround(uint32_t aCodePoint) {
    // Scripts written without spaces: a line may break before or after any of their characters.
    return (aCodePoint >= 0x2E80 && aCodePoint <= 0x9FFF) || (aCodePoint >= 0xAC00 && aCodePoint <= 0xD7AF) ||
           (aCodePoint >= 0xF900 && aCodePoint <= 0xFAFF) || (aCodePoint >= 0xFF00 && aCodePoint <= 0xFFEF) ||
           (aCodePoint >= 0x20000 && aCodePoint <= 0x2FFFF);
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits.
// Malformed input never fails the call; it shows up as replacement characters among the good ones.
std::vector<uint32_t> Text::Decode(const std::string& aText) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(aText.data());
    const size_t n = aText.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // 0xC3 shifted right by 5 is 6, so one byte follows. A stray continuation byte (0x80 to
        // 0xBF) matches no pattern and gives -1, which counts as bad.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = s[i + static_cast<size_t>(k)];
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The least code point that needs each length, indexed by the extra bytes. C0 80 would
        // decode to 0, below 0x80, and is refused as overlong. Testing `ok` first keeps an `extra`
        // of -1 from being used as an index.
        static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // Only the one byte is skipped, so a good character right behind it survives: C3 41 gives
        // U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The lead byte carries the length and the top bits, each further byte six more: U+00E9 becomes C3
// A9.
std::string Text::Encode(const std::vector<uint32_t>& aCodePoints) {
    std::string out;
    for (uint32_t cp : aCodePoints) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::shared_ptr<Engine::Font> Text::Font() const { return mFont ? mFont : Engine::Font::Default(); }

void Text::FontSize(int aSize) { mFontSize = std::clamp(aSize, 1, 512); }

// The quads' texture coordinates come from the font's glyphs, so the font's own texture has to be
// drawn with them.
std::shared_ptr<Texture> Text::MainTexture() const {
    auto font = Font();
    return font ? std::static_pointer_cast<Texture>(font->Texture()) : Graphic::MainTexture();
}

// A character without a glyph has no width, which matches PopulateShape, where it is skipped
// without moving the pen.
float Text::Advance(uint32_t aCodePoint) const {
    auto font = Font();
    Engine::Font::Glyph glyph;
    return font && font->GetGlyph(aCodePoint, mFontSize, glyph) ? glyph.advance : 0;
}

const std::vector<Text::Line>& Text::Layout(float aWidth) const {
    auto font = Font();
    if (mLaidText != mText || mLaidFont != reinterpret_cast<uintptr_t>(font.get()) || mLaidSize != mFontSize ||
        mLaidWidth != aWidth || !font || mLaidGeneration != font->Generation()) {
        LayoutInto(aWidth, mLines);
        mLaidText = mText;
        mLaidFont = reinterpret_cast<uintptr_t>(font.get());
        mLaidSize = mFontSize;
        mLaidWidth = aWidth;
        mLaidGeneration = font ? font->Generation() : -1;
    }
    return mLines;
}

// Fills each line until the next character would pass `aWidth`, then breaks at the last allowed
// place. There is at least one line even for empty text, so callers that care test for empty text
// themselves.
void Text::LayoutInto(float aWidth, std::vector<Line>& aLines) const {
    std::vector<Line>& lines = aLines;
    lines.assign(1, Line{});
    // Where the current line may break: the index after which it breaks, and the width there.
    size_t breakAt = 0;
    bool canBreak = false;
    for (uint32_t cp : Decode(mText)) {
        // Dropped so that "\r\n" makes one line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            canBreak = false;
            continue;
        }
        const float advance = Advance(cp);
        Line* line = &lines.back();
        // A line takes at least one character, however narrow the width, so no empty lines arise
        // from wrapping. A space may hang over the edge and does not cause a break.
        if (aWidth > 0 && !line->codePoints.empty() && line->width + advance > aWidth && cp != ' ') {
            Line next;
            // The line may break right before this character, so everything already on it stays
            // there.
            if (BreaksAround(cp)) {
                canBreak = true;
                breakAt = line->codePoints.size();
            }
            // With advances of 10 and a width of 50, "ab cdef" overflows at "e": the break after
            // the space moves "cd" down, leaving "ab" and then "cdef". Without a break place
            // nothing moves and the word is cut here.
            if (canBreak && breakAt > 0) {
                next.codePoints.assign(line->codePoints.begin() + static_cast<std::ptrdiff_t>(breakAt),
                                       line->codePoints.end());
                line->codePoints.resize(breakAt);
            }
            // Spaces at the break are dropped.
            while (!line->codePoints.empty() && line->codePoints.back() == ' ') line->codePoints.pop_back();
            while (!next.codePoints.empty() && next.codePoints.front() == ' ')
                next.codePoints.erase(next.codePoints.begin());
            // Both widths are summed anew, since characters have moved or been dropped.
            line->width = 0;
            for (uint32_t c : line->codePoints) line->width += Advance(c);
            for (uint32_t c : next.codePoints) next.width += Advance(c);
            lines.push_back(std::move(next));
            // Adding a line may move the vector's storage, so the old pointer must not be used any
            // more.
            line = &lines.back();
            canBreak = false;
        }
        line->codePoints.push_back(cp);
        line->width += advance;
        if (cp == ' ' || BreaksAround(cp)) {
            canBreak = true;
            breakAt = line->codePoints.size();
        }
    }
}

float Text::PreferredWidth() const {
    float width = 0;
    for (const Line& line : Layout(0)) width = std::max(width, line.width);
    return width;
}

// A wrapping rectangle of zero width counts as not wrapping, because Layout breaks only at widths
// above 0.
float Text::PreferredHeight() const {
    auto font = Font();
    if (!font || mText.empty()) return 0;
    const Engine::RectTransform* rect = RectTransform();
    const float width = mHorizontal == HorizontalWrapMode::Wrap && rect ? rect->Rect().width : 0;
    return static_cast<float>(Layout(width).size()) * font->LineHeight(mFontSize) * mLineSpacing;
}

void Text::PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) {
    auto font = Font();
    const Engine::RectTransform* rect = RectTransform();
    if (!font || !rect || mText.empty()) return;
    const Rect r = rect->Rect();
    const float lineHeight = font->LineHeight(mFontSize) * mLineSpacing;
    const float width = mHorizontal == HorizontalWrapMode::Wrap ? r.width : 0;
    // Laying out may fill the glyph texture, which then starts again: the second call lays out anew.
    Layout(width);
    const std::vector<Line>& all = Layout(width);
    size_t count = all.size();
    if (mVertical == VerticalWrapMode::Truncate && lineHeight > 0) {
        // The small addition keeps float rounding from losing a line that fits exactly. A height
        // of 50 with lines of 16 gives 3 lines; a negative height gives none.
        const size_t fit = static_cast<size_t>(std::max(0.0f, std::floor(r.height / lineHeight + 1e-4f)));
        count = std::min(count, fit);
    }
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    const int column = static_cast<int>(mAlignment) % 3, row = static_cast<int>(mAlignment) / 3;
    const float total = static_cast<float>(count) * lineHeight;
    float top = r.y + r.height;
    // With y 0, height 100 and 40 of text the top is 70, leaving 30 free above and below.
    if (row == 1) top = r.y + (r.height + total) / 2;
    if (row == 2) top = r.y + total;
    top = std::round(top);
    const Engine::Color color = Color();
    for (size_t i = 0; i < count; ++i) {
        const Line& line = all[i];
        float pen = r.x;
        if (column == 1) pen = r.x + (r.width - line.width) / 2;
        if (column == 2) pen = r.x + r.width - line.width;
        pen = std::round(pen);
        for (uint32_t cp : line.codePoints) {
            Engine::Font::Glyph g;
            if (!font->GetGlyph(cp, mFontSize, g)) continue;
            // A glyph without area, such as a blank, still moves the pen.
            if (g.width > 0 && g.height > 0)
                AddQuad(aVertices, aIndices, Rect(pen + g.x, top - g.top - g.height, g.width, g.height), color, g.uv);
            pen += g.advance;
        }
        top -= lineHeight;
    }
    font->Apply();
}

}  // namespace Engine
