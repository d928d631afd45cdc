/*
 * Loads font files into memory, rasterises glyphs on demand through SDL_ttf and packs them in rows
 * into one texture per font. GetGlyph answers from a cache, and Draw fills it on a miss. New
 * pixels stay pending until Apply, which therefore has to run after the glyphs are fetched and
 * before they are drawn. When the texture fills up, it is wiped, the cache emptied and the
 * generation raised, which makes glyph rectangles held by callers stale.
 */
#include "platform/engine/canvas/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/core/EngineLog.h"

namespace Engine {
namespace {

constexpr int kTextureSize = 1024;
constexpr int kPadding = 1;

bool EnsureTtf() {
    // TTF_Init counts its calls, so a library that is already running is left alone.
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    EngineLog::Error(std::string("font: the font library did not start: ") + TTF_GetError());
    return false;
}

}  // namespace

Font::Font(std::string aName, std::vector<uint8_t> aBytes) : mName(std::move(aName)), mBytes(std::move(aBytes)) {
    mTexture = std::make_shared<Texture2D>(kTextureSize, kTextureSize);
    mTexture->Name("font " + mName);
    ClearTexture();
}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> aBytes, const std::string& aName) {
    if (!EnsureTtf()) return nullptr;
    auto font = std::make_shared<Font>(aName, std::move(aBytes));
    // Opening one size proves that SDL_ttf accepts the bytes; the face stays cached, and
    // HasCharacter uses the same size.
    if (!font->Face(16)) {
        EngineLog::Error("font: " + aName + " is not a font: " + TTF_GetError());
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& aPath) {
    // Read whole at its size: the stock font is some 5 MB, too many to take a byte at a time. Only a
    // regular file has one (a folder opens as a stream too, and claims to end at the largest offset).
    std::error_code error;
    const auto size = std::filesystem::is_regular_file(aPath, error) ? std::filesystem::file_size(aPath, error) : 0;
    std::ifstream in(aPath, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (!error && in) bytes.resize(static_cast<size_t>(size));
    // An empty file passes here with zero bytes and is refused by FromBytes, because Face fails on
    // empty mBytes.
    if (error || !in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        EngineLog::Error("font: cannot read " + aPath);
        return nullptr;
    }
    return FromBytes(std::move(bytes), aPath);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    if (font) return font;
    static const char* const kStock[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/system/fonts/NotoSansCJK-Regular.ttc",
        "/system/fonts/DroidSansFallback.ttf",
    };
    for (const char* path : kStock) {
        if (!std::ifstream(path).good()) continue;
        font = Load(path);
        // A file that exists but fails to load falls through to the next path. Only success is
        // remembered, so after a failure the next call searches again.
        if (font) return font;
    }
    EngineLog::Error("font: none of the stock fonts is installed");
    return nullptr;
}

_TTF_Font* Font::Face(int aSize) {
    if (aSize <= 0 || aSize > 512 || mBytes.empty() || !EnsureTtf()) return nullptr;
    auto it = mFaces.find(aSize);
    if (it != mFaces.end()) return static_cast<TTF_Font*>(it->second.get());
    // SDL reads straight from mBytes without copying, so the bytes must stay unchanged in place
    // while a face is open.
    SDL_RWops* in = SDL_RWFromConstMem(mBytes.data(), static_cast<int>(mBytes.size()));
    TTF_Font* face = in ? TTF_OpenFontRW(in, 1, aSize) : nullptr;
    if (face)
        mFaces[aSize] = std::shared_ptr<void>(face, [](void* aFace) {
            // A face can outlive the font library, for instance in the static default font at
            // exit; closing it after TTF_Quit would be invalid.
            if (TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(aFace));
        });
    return face;
}

bool Font::HasCharacter(uint32_t aCodePoint) {
    TTF_Font* face = Face(16);
    return face && TTF_GlyphIsProvided32(face, aCodePoint);
}

float Font::LineHeight(int aSize) {
    TTF_Font* face = Face(aSize);
    return face ? static_cast<float>(TTF_FontLineSkip(face)) : 0;
}

float Font::Ascent(int aSize) {
    TTF_Font* face = Face(aSize);
    return face ? static_cast<float>(TTF_FontAscent(face)) : 0;
}

void Font::ClearTexture() {
    std::vector<uint8_t> clear(static_cast<size_t>(kTextureSize) * kTextureSize * 4, 0);
    // Empty texels are white with zero alpha, so filtering at a glyph's edge blends in no dark
    // colour.
    for (size_t i = 0; i < clear.size(); i += 4) clear[i] = clear[i + 1] = clear[i + 2] = 255;
    mTexture->LoadRawTextureData(clear);
    mGlyphs.clear();
    mPenX = mPenY = kPadding;
    mRowHeight = 0;
    mDirty = true;
}

bool Font::GetGlyph(uint32_t aCodePoint, int aSize, Glyph& aGlyph) {
    // Size in the upper 32 bits, character in the lower: the same character at sizes 16 and 32
    // gets two entries.
    const uint64_t key = (static_cast<uint64_t>(aSize) << 32) | aCodePoint;
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) {
        aGlyph = it->second;
        return true;
    }
    if (!Draw(aCodePoint, aSize, aGlyph)) return false;
    // Stored only after Draw, which may empty mGlyphs when the texture is full.
    mGlyphs[key] = aGlyph;
    return true;
}

bool Font::Draw(uint32_t aCodePoint, int aSize, Glyph& aGlyph) {
    TTF_Font* face = Face(aSize);
    if (!face || !TTF_GlyphIsProvided32(face, aCodePoint)) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, aCodePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    aGlyph = Glyph{};
    aGlyph.advance = static_cast<float>(advance);
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face, aCodePoint, SDL_Color{255, 255, 255, 255});
    if (!drawn) return true;  // a blank such as a space: it only moves the pen
    SDL_Surface* glyph = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!glyph) return false;
    const int w = glyph->w, h = glyph->h;
    // A glyph too big for even an empty texture is refused here, so the wipe below is certain to
    // make room.
    if (w + 2 * kPadding > kTextureSize || h + 2 * kPadding > kTextureSize) {
        SDL_FreeSurface(glyph);
        return false;
    }
    // With the pen at 1000, a glyph 30 wide would need 1031 of 1024 columns, so it starts a new
    // row below the tallest glyph of this one.
    if (mPenX + w + kPadding > kTextureSize) {
        mPenX = kPadding;
        mPenY += mRowHeight + kPadding;
        mRowHeight = 0;
    }
    if (mPenY + h + kPadding > kTextureSize) {
        // Full: start again; texts find their glyphs gone through Generation and ask again.
        ClearTexture();
        ++mGeneration;
    }
    // The texture's row 0 is at the bottom; the glyph's first row is its top.
    const int x0 = mPenX, yTop = kTextureSize - 1 - mPenY;
    const auto* pixels = static_cast<const uint8_t*>(glyph->pixels);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Rows are pitch bytes apart, which may exceed w * 4; byte 3 of each RGBA32 pixel is
            // the coverage.
            const uint8_t alpha = pixels[row * glyph->pitch + col * 4 + 3];
            mTexture->SetPixel(x0 + col, yTop - row, Color(1, 1, 1, alpha / 255.0f));
        }
    SDL_FreeSurface(glyph);
    const float size = kTextureSize;
    // With mPenY 1 and h 20, yTop is 1022 and the lowest row 1003, so the region starts at
    // 1003/1024 and is 20/1024 high.
    aGlyph.uv = Rect(static_cast<float>(x0) / size, static_cast<float>(yTop - h + 1) / size, w / size, h / size);
    // Only a negative left edge shifts the glyph: minX -2 gives -2, while 3 gives 0.
    aGlyph.x = static_cast<float>(std::min(0, minX));
    aGlyph.top = 0;
    aGlyph.width = static_cast<float>(w);
    aGlyph.height = static_cast<float>(h);
    mPenX += w + kPadding;
    mRowHeight = std::max(mRowHeight, h);
    mDirty = true;
    return true;
}

void Font::Apply() {
    // One call covers all glyphs drawn since the last, and costs nothing when there were none.
    if (!mDirty) return;
    mTexture->Apply(false);
    mDirty = false;
}

}  // namespace Engine
