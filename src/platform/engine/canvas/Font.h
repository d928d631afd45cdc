#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Rect.h"
#include "platform/engine/render/Texture2D.h"

struct _TTF_Font;

namespace Engine {

/// A TrueType or OpenType font (a .ttc collection gives its first face) and the texture its drawn
/// glyphs are kept in.
///
/// Glyphs are drawn into the font's texture when first asked for, at each pixel size asked; when
/// the texture is full it is emptied and Generation grows, so that texts lay themselves out again.
/// Main thread only.
class Font : public Object {
public:
    /// One drawn glyph: where it is in the texture, where it sits from the pen, how far the pen moves.
    struct QV_NO_SCRIPT Glyph {
        Rect uv;            // texture coordinates
        float x = 0;        // left edge from the pen
        float top = 0;      // top edge above the line's top
        float width = 0;    // pixels
        float height = 0;   // pixels
        float advance = 0;  // pixels
    };

    /// A font from the file at `aPath`; null, with an error naming the file, when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& aPath);
    /// A font from the bytes of a font file; null, with an error naming `aName`, when they are no font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> aBytes, const std::string& aName);
    /// The stock font, with Latin and Chinese: WenQuanYi Micro Hei from the system's fonts. Null,
    /// with an error, when the system has none of the stock fonts.
    static std::shared_ptr<Font> Default();

    explicit Font(std::string aName, std::vector<uint8_t> aBytes);
    ~Font() override;

    QV_PROPERTY std::string Name() const { return mName; }
    /// The texture of drawn glyphs: white, with the glyphs' coverage as alpha.
    QV_PROPERTY std::shared_ptr<Texture2D> Texture() const { return mTexture; }
    QV_PROPERTY int Generation() const { return mGeneration; }
    /// Whether the font has a glyph for the code point.
    bool HasCharacter(uint32_t aCodePoint);
    /// Line height and ascent at `aSize` pixels; 0 for a size the font cannot open.
    float LineHeight(int aSize);
    float Ascent(int aSize);

    /// The glyph of `aCodePoint` at `aSize`, drawn into the texture when new; false when the font
    /// cannot draw it (the caller shows nothing and does not move the pen).
    QV_NO_SCRIPT bool GetGlyph(uint32_t aCodePoint, int aSize, Glyph& aGlyph);
    /// Sends glyphs drawn since the last call to the GPU.
    QV_NO_SCRIPT void Apply();

private:
    _TTF_Font* Face(int aSize);
    bool Draw(uint32_t aCodePoint, int aSize, Glyph& aGlyph);
    void ClearTexture();

    std::string mName;
    std::vector<uint8_t> mBytes;
    std::map<int, std::shared_ptr<void>> mFaces;  // open faces by pixel size
    std::map<uint64_t, Glyph> mGlyphs;
    std::shared_ptr<Texture2D> mTexture;
    int mPenX = 1;
    int mPenY = 1;
    int mRowHeight = 0;
    int mGeneration = 0;
    bool mDirty = false;
};

}  // namespace Engine
