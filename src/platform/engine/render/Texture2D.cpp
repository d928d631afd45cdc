/*
 * Holds a picture as tightly packed bytes in memory and copies it to a GL texture when needed.
 * Writers such as SetPixels, LoadImage and ReadPixels change mPixels and set mDirty; Bind then
 * calls Apply, which uploads the whole picture and clears the flag. Single-pixel access goes
 * through Offset, which finds the byte position, and Store or Load, which convert between Color
 * and the bytes of mFormat. Width, height, format and the size of mPixels have to change together,
 * as the offsets and the upload are worked out from them.
 */
#include "platform/engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/ImageCodec.h"

namespace Engine {
namespace {

// Clamps first, so 1.5 becomes 255, and rounds to the nearest step, so 0.5 (127.5) becomes 128. A
// byte passed through ToFloat and back keeps its value.
uint8_t ToByte(float aValue) { return static_cast<uint8_t>(std::lround(std::clamp(aValue, 0.0f, 1.0f) * 255.0f)); }
float ToFloat(uint8_t aValue) { return static_cast<float>(aValue) / 255.0f; }

struct GlFormat {
    GLint internal;
    GLenum format;
};

// Alpha8 and R8 share one red channel on the GPU; Apply tells them apart with a swizzle.
GlFormat GlFormatOf(TextureFormat aFormat) {
    switch (aFormat) {
        case TextureFormat::RGB24:
            return {GL_RGB8, GL_RGB};
        case TextureFormat::Alpha8:
        case TextureFormat::R8:
            return {GL_R8, GL_RED};
        default:
            return {GL_RGBA8, GL_RGBA};
    }
}

// Counts halvings of the longer side down to 1: 256 gives 9 levels, and 5 x 3 gives 3 (5, 2, 1).
int MipLevels(int aWidth, int aHeight) {
    int levels = 1;
    for (int size = std::max(aWidth, aHeight); size > 1; size /= 2) ++levels;
    return levels;
}

// The longest side a texture may have. Its pixels are held in memory, so a size that a caller asks
// for is checked before anything is allocated for it.
constexpr int kMaxSide = 16384;

std::string SizeText(int aWidth, int aHeight) { return std::to_string(aWidth) + "x" + std::to_string(aHeight); }

}  // namespace

Texture2D::Texture2D(int aWidth, int aHeight, TextureFormat aFormat, bool aMipChain)
    : Texture("", aWidth, aHeight), mFormat(aFormat), mMipChain(aMipChain) {
    // The base constructor has already raised sides below 1 to 1, so only the upper limit is left
    // to check, ahead of the allocation.
    if (mWidth > kMaxSide || mHeight > kMaxSide)
        throw Error("texture of " + SizeText(aWidth, aHeight) + ": a side is longer than " + std::to_string(kMaxSide));
    mPixels.assign(static_cast<size_t>(mWidth) * mHeight * BytesPerPixel(mFormat), 0);
    // The base class reads mHasMips to pick the minifying filter, so it has to agree with
    // mMipChain.
    mHasMips = aMipChain;
}

int Texture2D::BytesPerPixel(TextureFormat aFormat) {
    switch (aFormat) {
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::RGBA32:
            return 4;
        default:
            return 1;
    }
}

int Texture2D::MipmapCount() const { return mMipChain ? MipLevels(mWidth, mHeight) : 1; }

// Maps any index into 0 to aSize - 1; aSize must be at least 1. C++ remainders keep the sign of
// the dividend, so the size is added before a second remainder: with size 4, Repeat turns -1 into
// -1 + 4 = 3.
int Texture2D::WrapIndex(int aValue, int aSize) const {
    if (aValue >= 0 && aValue < aSize) return aValue;
    switch (mWrap) {
        case TextureWrapMode::Clamp:
            return std::clamp(aValue, 0, aSize - 1);
        case TextureWrapMode::Mirror: {
            // A mirrored picture repeats every two widths, the second half running backwards. With
            // size 4 the period is 8: index 5 gives 8 - 1 - 5 = 2, and -1 becomes 7, which gives
            // 0.
            int period = aSize * 2;
            int m = ((aValue % period) + period) % period;
            return m < aSize ? m : period - 1 - m;
        }
        default:
            return ((aValue % aSize) + aSize) % aSize;
    }
}

size_t Texture2D::Offset(int aX, int aY) const {
    const int x = WrapIndex(aX, mWidth);
    const int y = WrapIndex(aY, mHeight);
    // Rows have no padding. In an RGBA32 texture 4 pixels wide, (1, 2) lies at (2 * 4 + 1) * 4 =
    // 36.
    return (static_cast<size_t>(y) * mWidth + x) * BytesPerPixel(mFormat);
}

// Channels that the format lacks are dropped: Alpha8 keeps only alpha, R8 only red. The caller
// sets mDirty.
void Texture2D::Store(size_t aOffset, const Color& aColor) {
    uint8_t* p = mPixels.data() + aOffset;
    switch (mFormat) {
        case TextureFormat::RGBA32:
            p[3] = ToByte(aColor.a);
            [[fallthrough]];
        case TextureFormat::RGB24:
            p[0] = ToByte(aColor.r);
            p[1] = ToByte(aColor.g);
            p[2] = ToByte(aColor.b);
            break;
        case TextureFormat::Alpha8:
            p[0] = ToByte(aColor.a);
            break;
        case TextureFormat::R8:
            p[0] = ToByte(aColor.r);
            break;
    }
}

// Fills in what the format doesn't hold, matching what the shader sees after Apply: alpha 1 for
// RGB24 and R8, black for Alpha8.
Color Texture2D::Load(size_t aOffset) const {
    const uint8_t* p = mPixels.data() + aOffset;
    switch (mFormat) {
        case TextureFormat::RGBA32:
            return {ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3])};
        case TextureFormat::RGB24:
            return {ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), 1};
        case TextureFormat::Alpha8:
            return {0, 0, 0, ToFloat(p[0])};
        case TextureFormat::R8:
            return {ToFloat(p[0]), 0, 0, 1};
    }
    return {};
}

Color Texture2D::GetPixel(int aX, int aY) const { return Load(Offset(aX, aY)); }

void Texture2D::SetPixel(int aX, int aY, const Color& aColor) {
    // Writes outside the picture are ignored. Without this test Offset would wrap them onto a
    // pixel inside.
    if (aX < 0 || aY < 0 || aX >= mWidth || aY >= mHeight) return;
    Store(Offset(aX, aY), aColor);
    mDirty = true;
}

Color Texture2D::GetPixelBilinear(float aU, float aV) const {
    // Pixel centres lie at half steps, hence the 0.5. With width 4, aU = 0.5 gives x = 1.5, an
    // equal mix of columns 1 and 2.
    const float x = aU * mWidth - 0.5f, y = aV * mHeight - 0.5f;
    // floor is needed for negative positions: at aU = 0, x is -0.5, so x0 is -1 and fx 0.5. A
    // plain cast would give 0 and a negative weight. GetPixel then wraps column -1 by the wrap
    // mode.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::LerpUnclamped(bottom, top, fy);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(mWidth) * mHeight);
    const int bpp = BytesPerPixel(mFormat);
    for (size_t i = 0; i < mPixels.size(); i += bpp) out.push_back(Load(i));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& aColors) {
    if (aColors.size() != static_cast<size_t>(mWidth) * mHeight) {
        EngineLog::Error("texture '" + mName + "': SetPixels needs " + std::to_string(mWidth * mHeight) +
                         " colours, not " + std::to_string(aColors.size()));
        return;
    }
    const int bpp = BytesPerPixel(mFormat);
    for (size_t i = 0; i < aColors.size(); ++i) Store(i * bpp, aColors[i]);
    mDirty = true;
}

void Texture2D::LoadRawTextureData(const std::vector<uint8_t>& aData) {
    if (aData.size() != mPixels.size()) {
        EngineLog::Error("texture '" + mName + "': raw data of " + std::to_string(aData.size()) + " bytes, expected " +
                         std::to_string(mPixels.size()));
        return;
    }
    mPixels = aData;
    mDirty = true;
}

bool Texture2D::Reinitialize(int aWidth, int aHeight, TextureFormat aFormat, bool aMipChain) {
    // All checks come before the first assignment, so a refused size leaves the texture untouched.
    if (aWidth < 1 || aHeight < 1) return false;
    if (aWidth > kMaxSide || aHeight > kMaxSide) {
        EngineLog::Error("texture '" + mName + "': cannot take the size " + SizeText(aWidth, aHeight));
        return false;
    }
    mWidth = aWidth;
    mHeight = aHeight;
    mFormat = aFormat;
    mMipChain = mHasMips = aMipChain;
    mPixels.assign(static_cast<size_t>(mWidth) * mHeight * BytesPerPixel(mFormat), 0);
    mDirty = true;
    // An existing GL texture needs its filter set again, as the mip setting may have changed. The
    // new pixels wait for Apply or Bind.
    ApplySampling();
    return true;
}

void Texture2D::Apply(bool aUpdateMipmaps) {
    EnsureTexture();
    // With no GL texture to fill, mDirty stays as it is, so pending pixels aren't lost and a later
    // Bind tries again.
    if (!mTexture) return;
    const GlFormat f = GlFormatOf(mFormat);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // GL expects rows to start at multiples of 4 bytes by default. An RGB24 row of 3 pixels is 9
    // bytes, which GL would otherwise step over as 12, skewing the picture and reading past the
    // buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, mWidth, mHeight, 0, f.format, GL_UNSIGNED_BYTE, mPixels.data());
    // The coverage byte was uploaded as red; the swizzle moves it to alpha and makes the colours
    // zero. The other branch restores the normal order, because the same GL texture may have held
    // Alpha8 before.
    if (mFormat == TextureFormat::Alpha8) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ZERO);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
    }
    int64_t bytes = static_cast<int64_t>(mPixels.size());
    if (mMipChain) {
        if (aUpdateMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // Each level has about a quarter of the bytes of the one above, so a full chain comes to
        // about 4/3 of the base. It is an estimate: 4 x 4 RGBA32 counts 64 * 4 / 3 = 85, while its
        // levels add up to 84.
        bytes = bytes * 4 / 3;
    }
    ApplySampling();
    SetGpuBytes(bytes);
    mDirty = false;
}

uint32_t Texture2D::Bind() {
    if (IsDestroyed()) return 0;
    // Uploads when pixels changed, no GL texture exists yet, or the context was replaced; the copy
    // in memory lets the texture be rebuilt then. Writes through RawTextureData don't set mDirty,
    // so they need their own Apply.
    if (mDirty || !mTexture || mGeneration != GraphicsDevice::Generation()) Apply(true);
    return mTexture;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& aBytes) {
    ImageCodec::Image image;
    std::string error;
    // Decodes into locals, so a failure leaves the present picture as it was.
    if (!ImageCodec::Decode(aBytes, image, error)) {
        EngineLog::Error("texture '" + mName + "': not a readable image: " + error);
        return false;
    }
    mWidth = image.width;
    mHeight = image.height;
    mFormat = image.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    mPixels = std::move(image.pixels);
    mDirty = true;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Alpha8 is widened to RGBA with black colour so that its value stays in alpha: a byte of 200
    // becomes 0, 0, 0, 200. A one-channel PNG would hold it as grey.
    if (mFormat == TextureFormat::Alpha8) {
        std::vector<uint8_t> rgba(mPixels.size() * 4, 0);
        for (size_t i = 0; i < mPixels.size(); ++i) rgba[i * 4 + 3] = mPixels[i];
        return ImageCodec::EncodePng(rgba, mWidth, mHeight, 4);
    }
    return ImageCodec::EncodePng(mPixels, mWidth, mHeight, BytesPerPixel(mFormat));
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int aQuality) const {
    return ImageCodec::EncodeJpg(mPixels, mWidth, mHeight, BytesPerPixel(mFormat) == 4 ? 4 : BytesPerPixel(mFormat),
                                 aQuality);
}

void Texture2D::ReadPixels(const Rect& aSource, int aDestX, int aDestY) {
    if (!GraphicsDevice::IsOpen()) {
        EngineLog::Error("texture '" + mName + "': ReadPixels needs an open graphics device");
        return;
    }
    int targetW = 0, targetH = 0;
    Graphics::ActiveTargetSize(targetW, targetH);
    int x0 = static_cast<int>(aSource.x), y0 = static_cast<int>(aSource.y);
    int w = static_cast<int>(aSource.width), h = static_cast<int>(aSource.height);
    // Clip to the source target and to this texture.
    if (x0 < 0) {
        aDestX -= x0;
        w += x0;
        x0 = 0;
    }
    if (y0 < 0) {
        aDestY -= y0;
        h += y0;
        y0 = 0;
    }
    // Runs after the source cut, which may already have raised aDestX. It only moves x0 up, so x0
    // can't turn negative again.
    if (aDestX < 0) {
        x0 -= aDestX;
        w += aDestX;
        aDestX = 0;
    }
    if (aDestY < 0) {
        y0 -= aDestY;
        h += aDestY;
        aDestY = 0;
    }
    w = std::min({w, targetW - x0, mWidth - aDestX});
    h = std::min({h, targetH - y0, mHeight - aDestY});
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    Graphics::BindActiveTarget();
    // Rows must be exactly w * 4 bytes for the index below to hold; an alignment of 8 would pad 3
    // pixels from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            // The read is always RGBA; Store reduces it to the format of this texture.
            Store(Offset(aDestX + x, aDestY + y), Color(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3])));
        }
    mDirty = true;
}

std::shared_ptr<Texture2D> Texture2D::Solid(const char* aName, const Color& aColor) {
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32);
    texture->Name(aName);
    // SetPixels refuses any other count, so 16 has to match the 4 x 4 size.
    texture->SetPixels(std::vector<Color>(16, aColor));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::WhiteTexture() {
    // Made on the first call and then shared by all callers, so a change made through one pointer
    // shows everywhere.
    static auto texture = Solid("white", Color::White());
    return texture;
}
std::shared_ptr<Texture2D> Texture2D::BlackTexture() {
    static auto texture = Solid("black", Color(0, 0, 0, 1));
    return texture;
}
std::shared_ptr<Texture2D> Texture2D::GrayTexture() {
    static auto texture = Solid("grey", Color(0.5f, 0.5f, 0.5f, 1));
    return texture;
}
std::shared_ptr<Texture2D> Texture2D::NormalTexture() {
    static auto texture = Solid("normal", Color(0.5f, 0.5f, 1, 0.5f));
    return texture;
}

}  // namespace Engine
