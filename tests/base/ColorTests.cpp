/*
 * Checks Color's hex text, HSV conversion, interpolation and printed form against fixed values.
 */
#include <gtest/gtest.h>

#include "base/Color.h"
#include "base/Error.h"

namespace Engine {
namespace {

TEST(Color, HexTextRoundTrips) {
    struct Case {
        const char* text;
        Color color;
        const char* rgb;
        const char* rgba;
    };
    // Covers three, four, six and eight digits, with and without '#'. Short forms double each
    // digit: "#F0A" reads as FF00AA, so blue is 170 of 255, and the last 8 of "0008" becomes alpha
    // 88, which is 136.
    const Case cases[] = {
        {"FF0000", {1, 0, 0, 1}, "FF0000", "FF0000FF"},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}, "00FF00", "00FF0080"},
        {"336699", {0.2f, 0.4f, 0.6f, 1}, "336699", "336699FF"},
        {"#F0A", {1, 0, 170 / 255.0f, 1}, "FF00AA", "FF00AAFF"},
        {"0008", {0, 0, 0, 136 / 255.0f}, "000000", "00000088"},
    };
    for (const auto& c : cases) {
        Color color = Color::FromHex(c.text);
        EXPECT_TRUE(color == c.color) << c.text << " gave " << color.ToString();
        EXPECT_EQ(color.ToHex(), c.rgb);
        EXPECT_EQ(color.ToHexRGBA(), c.rgba);
    }
    // 2 clamps to 1 and gives FF, -1 clamps to 0 and gives 00, and 0.5 * 255 = 127.5 rounds to
    // 128, which is 80 in hex.
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "FF0080");  // clamped, then rounded
}

TEST(Color, BadHexTextIsRefused) {
    // Wrong lengths (0, 5 and 7 digits) and six-character texts with a letter or space that is not
    // a hex digit.
    for (const char* text : {"", "#", "12345", "GG0000", "#1234567", "12 456"}) {
        EXPECT_THROW(Color::FromHex(text), Error) << text;
        Color kept = Color::Red();
        EXPECT_FALSE(Color::TryParseHex(text, kept)) << text;
        // A failed parse has to leave the caller's colour as it was.
        EXPECT_TRUE(kept.Equals(Color::Red()));
    }
}

TEST(Color, HsvConversionsRoundTrip) {
    // The last colour is a grey: it has no hue, and must still come back unchanged.
    const Color colors[] = {Color::Red(), Color::Cyan(), {0.2f, 0.4f, 0.6f}, {0.9f, 0.1f, 0.5f}, {0.3f, 0.3f, 0.3f}};
    for (const auto& c : colors) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c) << c.ToString();
    }
    float h, s, v;
    Color::RGBToHSV({0, 0, 1}, h, s, v);
    // Hue runs from 0 to 1 rather than in degrees: blue is 240 / 360 = 2/3, and green below is
    // 1/3.
    EXPECT_NEAR(h, 2.0f / 3, 1e-6);
    EXPECT_TRUE(Color::HSVToRGB(1.0f / 3, 1, 1) == Color::Green());
}

TEST(Color, LerpClampsAndTextForm) {
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 3).Equals(Color::White()));
    // Without clamping, red and alpha each become 0 + (1 - 0) * 2 = 2.
    EXPECT_TRUE(Color::LerpUnclamped(Color::Clear(), Color::Red(), 2).Equals({2, 0, 0, 2}));
    EXPECT_EQ(Color::Red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_NEAR(Color::White().grayscale(), 1, 1e-6);
}

}  // namespace
}  // namespace Engine
