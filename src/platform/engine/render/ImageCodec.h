#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Engine {

/// PNG and JPEG to and from pixel rows. Pixels are tightly packed with row 0 at the bottom, as
/// textures hold them; files keep their top row first. Any thread.
class QV_NO_SCRIPT ImageCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        int channels = 0;  ///< 3 (RGB) or 4 (RGBA)
        std::vector<uint8_t> pixels;
    };

    /// Reads a PNG or JPEG file's bytes. False with `aError` set when they are not a readable image.
    /// An image with transparency, a palette or grey levels comes out as RGBA, an opaque colour one as RGB.
    static bool Decode(const std::vector<uint8_t>& aBytes, Image& aImage, std::string& aError);
    /// `aChannels` is 1, 3 or 4. Empty when the sizes do not match the pixels.
    static std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight, int aChannels);
    /// `aQuality` 1 to 100.
    static std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight, int aChannels,
                                          int aQuality);
};

}  // namespace Engine
