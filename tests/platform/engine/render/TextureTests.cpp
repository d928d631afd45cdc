// Pixels in memory and image files, with no drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Error.h"
#include "platform/engine/render/Texture2D.h"

namespace Engine {
namespace {

// Compares alpha as well, unlike ExpectColor in the render fixture. A tolerance of 0 asks for
// equality, which suits channels of exactly 0 or 1.
bool Near(const Color& a, const Color& b, float aTolerance) {
    return std::abs(a.r - b.r) <= aTolerance && std::abs(a.g - b.g) <= aTolerance &&
           std::abs(a.b - b.b) <= aTolerance && std::abs(a.a - b.a) <= aTolerance;
}

// A colour channel the format lacks reads back as 0 and a missing alpha as 1, so RGB24 and R8 come
// back opaque while Alpha8 comes back black.
TEST(TextureTest, FormatsStoreWhatTheyHold) {
    struct Case {
        TextureFormat format;
        Color written;
        Color read;
    };
    const Case cases[] = {
        {TextureFormat::RGBA32, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},
        {TextureFormat::RGB24, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 1}},
        {TextureFormat::R8, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0, 0, 1}},
        {TextureFormat::Alpha8, {0.2f, 0.4f, 0.6f, 0.8f}, {0, 0, 0, 0.8f}},
    };
    for (const auto& c : cases) {
        Texture2D texture(3, 2, c.format);
        // The last pixel of the 3x2 image, so a wrong row stride or pixel size would miss it.
        texture.SetPixel(2, 1, c.written);
        EXPECT_TRUE(Near(texture.GetPixel(2, 1), c.read, 1.0f / 255)) << static_cast<int>(c.format);
        EXPECT_EQ(texture.GetRawTextureData().size(), 6u * Texture2D::BytesPerPixel(c.format));
    }
}

// The longest side is 16384. Beyond it the constructor throws, whereas Reinitialize returns false
// and leaves size and pixels as they were, as it does for a side of 0.
TEST(TextureTest, ASideLongerThanAnyGpuTakesIsRefused) {
    EXPECT_THROW(Texture2D(16385, 1), Error);
    EXPECT_THROW(Texture2D(1, 16385), Error);
    EXPECT_EQ(Texture2D(16384, 1).GetRawTextureData().size(), 16384u * 4);

    Texture2D texture(2, 3);
    EXPECT_FALSE(texture.Reinitialize(1, 16385, TextureFormat::RGBA32));
    EXPECT_FALSE(texture.Reinitialize(0, 1, TextureFormat::RGBA32));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 3);
    EXPECT_EQ(texture.GetRawTextureData().size(), 2u * 3 * 4);
    EXPECT_TRUE(texture.Reinitialize(16384, 1, TextureFormat::R8));
    EXPECT_EQ(texture.GetRawTextureData().size(), 16384u);
}

TEST(TextureTest, ReadsOutsideWrapOrClamp) {
    Texture2D texture(4, 1);
    texture.SetPixel(0, 0, Color::Red());
    texture.SetPixel(3, 0, Color::Blue());
    texture.WrapMode(TextureWrapMode::Repeat);
    // Repeat wraps in both directions: column 4 of 4 is column 0 again, and -1 is column 3. Clamp
    // below sends 9 to column 3 and -5 to column 0.
    EXPECT_TRUE(Near(texture.GetPixel(4, 0), Color::Red(), 0));
    EXPECT_TRUE(Near(texture.GetPixel(-1, 0), Color::Blue(), 0));
    texture.WrapMode(TextureWrapMode::Clamp);
    EXPECT_TRUE(Near(texture.GetPixel(9, 0), Color::Blue(), 0));
    EXPECT_TRUE(Near(texture.GetPixel(-5, 0), Color::Red(), 0));
}

TEST(TextureTest, PngAndJpegRoundTripsKeepRowZeroAtTheBottom) {
    Texture2D source(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) source.SetPixel(x, y, y == 0 ? Color::Red() : Color(0, 0, 1, 0.5f));
    // Starts at 1x1, so the size and format checked below can only come from the loaded image.
    Texture2D png(1, 1);
    ASSERT_TRUE(png.LoadImage(source.EncodeToPNG()));
    EXPECT_EQ(png.Width(), 8);
    EXPECT_EQ(png.Height(), 6);
    EXPECT_EQ(png.Format(), TextureFormat::RGBA32);
    EXPECT_TRUE(Near(png.GetPixel(5, 0), Color::Red(), 0));
    // Half alpha is 127.5 in 8 bits and has to be rounded, hence the tolerance of one step. The
    // red of row 0 needs none, as PNG is lossless.
    EXPECT_TRUE(Near(png.GetPixel(5, 5), Color(0, 0, 1, 0.5f), 1.0f / 255));

    Texture2D opaque(16, 16, TextureFormat::RGB24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) opaque.SetPixel(x, y, y < 8 ? Color::Green() : Color::White());
    Texture2D jpeg(1, 1);
    ASSERT_TRUE(jpeg.LoadImage(opaque.EncodeToJPG(95)));
    EXPECT_EQ(jpeg.Format(), TextureFormat::RGB24);
    // JPEG is lossy, so the tolerance is wide. Rows 2 and 13 lie well away from the colour edge at
    // row 8, and swapped colours would mean the image was turned upside down.
    EXPECT_TRUE(Near(jpeg.GetPixel(8, 2), Color::Green(), 0.1f));
    EXPECT_TRUE(Near(jpeg.GetPixel(8, 13), Color::White(), 0.1f));
}

}  // namespace
}  // namespace Engine
