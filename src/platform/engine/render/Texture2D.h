#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Rect.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/TextureFormat.h"

namespace Engine {

/// A picture in memory that can be drawn with: pixels of one format, row 0 at the bottom.
///
/// Pixel writes change the memory copy; Apply sends it to the GPU (the first draw does too). Pixel
/// reads outside the picture wrap or clamp by WrapMode. Main thread only.
class Texture2D : public Texture {
public:
    /// A texture of `aWidth` x `aHeight` (at least 1) filled with transparent black. A side longer
    /// than 16384 pixels, more than any phone's GPU takes, throws Error.
    Texture2D(int aWidth, int aHeight, TextureFormat aFormat = TextureFormat::RGBA32, bool aMipChain = false);

    QV_PROPERTY TextureFormat Format() const { return mFormat; }
    QV_PROPERTY int MipmapCount() const;

    Color GetPixel(int aX, int aY) const;
    void SetPixel(int aX, int aY, const Color& aColor);
    /// Bilinear sample at `aU`, `aV` (0 to 1).
    Color GetPixelBilinear(float aU, float aV) const;
    /// Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    /// Needs Width x Height colours; refused with an error otherwise.
    void SetPixels(const std::vector<Color>& aColors);
    /// The pixels in memory as they are laid out by Format.
    std::vector<uint8_t> GetRawTextureData() const { return mPixels; }
    /// The same bytes to write in place (Width x Height x bytes per pixel); Apply sends them.
    QV_NO_SCRIPT uint8_t* RawTextureData() { return mPixels.data(); }
    /// Needs exactly Width x Height x bytes per pixel; refused with an error otherwise.
    void LoadRawTextureData(const std::vector<uint8_t>& aData);
    /// Sends the pixels to the GPU, building the smaller levels when the texture has a mip chain.
    void Apply(bool aUpdateMipmaps = true);
    /// New size and format; the pixels become transparent black. False, and nothing changes, for a
    /// side below 1 or (with an error) above 16384.
    bool Reinitialize(int aWidth, int aHeight, TextureFormat aFormat, bool aMipChain = false);

    /// Replaces size and pixels from PNG or JPEG bytes: RGBA32, or RGB24 for an opaque picture.
    /// Bad bytes leave the texture as it was, log one error naming the texture, and give false.
    bool LoadImage(const std::vector<uint8_t>& aBytes);
    std::vector<uint8_t> EncodeToPNG() const;
    /// `aQuality` 1 to 100.
    std::vector<uint8_t> EncodeToJPG(int aQuality = 75) const;

    /// Copies `aSource` (pixels, from the bottom left) of the active render target (a render texture,
    /// or the screen buffer) into this texture at `aDestX`, `aDestY`. Parts outside either are skipped.
    void ReadPixels(const Rect& aSource, int aDestX, int aDestY);

    /// Shared 4x4 textures that never change.
    static std::shared_ptr<Texture2D> WhiteTexture();
    static std::shared_ptr<Texture2D> BlackTexture();
    static std::shared_ptr<Texture2D> GrayTexture();
    /// Normal-map default: (0.5, 0.5, 1, 0.5).
    static std::shared_ptr<Texture2D> NormalTexture();

    QV_NO_SCRIPT uint32_t Bind() override;
    /// Bytes of one pixel of `aFormat`.
    static int BytesPerPixel(TextureFormat aFormat);

private:
    static std::shared_ptr<Texture2D> Solid(const char* aName, const Color& aColor);
    size_t Offset(int aX, int aY) const;
    void Store(size_t aOffset, const Color& aColor);
    Color Load(size_t aOffset) const;
    int WrapIndex(int aValue, int aSize) const;

    TextureFormat mFormat;
    std::vector<uint8_t> mPixels;
    bool mDirty = true;
    bool mMipChain = false;
};

}  // namespace Engine
