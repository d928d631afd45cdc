/*
 * Converts colours between floating-point channels, hexadecimal text and hue, saturation and
 * value, and does arithmetic on them. Both text readers go through ParseHex and differ only in how
 * they report a failure, while both writers build on AppendByte. Channels are clamped only when
 * written as hexadecimal, so interpolation and the operators can leave values outside 0 to 1. The
 * functions share no mutable state.
 */
#include "base/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "base/MathDetail.h"

namespace Engine {
namespace {

// An empty result marks a character that is not a digit, which keeps it distinct from the valid
// digit 0.
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseHex(std::string_view aText) {
    // Only one '#' is dropped; a second one stays in the text and fails as a digit.
    if (!aText.empty() && aText[0] == '#') aText.remove_prefix(1);
    size_t size = aText.size();
    if (size != 3 && size != 4 && size != 6 && size != 8) return std::nullopt;
    bool shortForm = size <= 4;
    // Alpha starts at 1, so text with three channels gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (size_t channel = 0; channel < (shortForm ? size : size / 2); ++channel) {
        int value;
        if (shortForm) {
            auto digit = HexDigit(aText[channel]);
            if (!digit) return std::nullopt;
            // Multiplying by 17 repeats the digit, as 16 * d + d: "A" is 10 and gives 170, the
            // same as "AA", and "F" reaches the full 255.
            value = *digit * 17;
        } else {
            auto high = HexDigit(aText[channel * 2]);
            auto low = HexDigit(aText[channel * 2 + 1]);
            if (!high || !low) return std::nullopt;
            value = *high * 16 + *low;
        }
        channels[channel] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

void AppendByte(std::string& aOut, float aChannel) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Clamping before scaling keeps the value within 0 to 255, so both digit lookups stay inside
    // the table. A channel of 0.5 gives 127.5, which rounds to 128 and is written "80".
    int value = static_cast<int>(std::lround(std::clamp(aChannel, 0.0f, 1.0f) * 255.0f));
    aOut += kDigits[value >> 4];
    aOut += kDigits[value & 15];
}

}  // namespace

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, MathDetail::Clamp01(t)); }

// A t outside 0 to 1 extrapolates: from 0.2 to 0.6 with t 1.5, a channel becomes 0.8.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::FromHex(const std::string& aText) {
    auto color = ParseHex(aText);
    if (!color) throw Error("Color: \"" + aText + "\" is not RRGGBB, RRGGBBAA, RGB or RGBA hexadecimal text");
    return *color;
}

bool Color::TryParseHex(const std::string& aText, Color& aColor) {
    auto color = ParseHex(aText);
    if (color) aColor = *color;
    return color.has_value();
}

void Color::RGBToHSV(const Color& aColor, float& aHue, float& aSaturation, float& aValue) {
    float high = std::max({aColor.r, aColor.g, aColor.b});
    float low = std::min({aColor.r, aColor.g, aColor.b});
    float range = high - low;
    aValue = high;
    aSaturation = high > 0 ? range / high : 0;
    // A grey has no hue, so it gets 0 here, before the divisions by range below.
    if (range <= 0) {
        aHue = 0;
        return;
    }
    float hue;
    // The exact comparison works because high is a copy of one of the channels. On a tie the
    // earlier branch wins: (1, 1, 0) takes the red one and gets hue 1/6.
    if (high == aColor.r) {
        hue = (aColor.g - aColor.b) / range;
    } else if (high == aColor.g) {
        hue = 2 + (aColor.b - aColor.r) / range;
    } else {
        hue = 4 + (aColor.r - aColor.g) / range;
    }
    hue /= 6;
    // Reds that lean towards blue come out negative and wrap round: (1, 0, 0.5) gives -0.5, then
    // -1/12, then 11/12.
    aHue = hue < 0 ? hue + 1 : hue;
}

Color Color::HSVToRGB(float aHue, float aSaturation, float aValue) {
    // Subtracting the floor wraps any finite hue, so -0.25 becomes 0.75.
    float hue = aHue - std::floor(aHue);
    float sector = hue * 6;
    // The remainder matters when a tiny negative hue rounds up to exactly 1: the sector is then 6
    // and must count as 0.
    int index = static_cast<int>(sector) % 6;
    float f = sector - std::floor(sector);
    // In each sector one channel holds the value, one the minimum p, and the third falls along q
    // or rises along t. Hue 0.5 at full saturation and value gives sector 3 with f 0, so p is 0, q
    // is 1 and the result is (0, 1, 1).
    float p = aValue * (1 - aSaturation);
    float q = aValue * (1 - aSaturation * f);
    float t = aValue * (1 - aSaturation * (1 - f));
    switch (index) {
        case 0:
            return {aValue, t, p};
        case 1:
            return {q, aValue, p};
        case 2:
            return {p, aValue, t};
        case 3:
            return {p, q, aValue};
        case 4:
            return {t, p, aValue};
        default:
            return {aValue, p, q};
    }
}

float Color::grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
float Color::maxColorComponent() const { return std::max({r, g, b}); }

std::string Color::ToHex() const {
    std::string out;
    AppendByte(out, r);
    AppendByte(out, g);
    AppendByte(out, b);
    return out;
}

std::string Color::ToHexRGBA() const {
    std::string out = ToHex();
    AppendByte(out, a);
    return out;
}

Vector4 Color::ToVector4() const { return {r, g, b, a}; }
Color Color::FromVector4(const Vector4& aVector) { return {aVector.x, aVector.y, aVector.z, aVector.w}; }

// A colour with a NaN channel is not equal even to itself here.
bool Color::Equals(const Color& aOther) const {
    return r == aOther.r && g == aOther.g && b == aOther.b && a == aOther.a;
}

std::string Color::ToString() const { return ToString(std::string()); }

std::string Color::ToString(const std::string& aFormat) const {
    return MathDetail::Components("RGBA(", {r, g, b, a}, aFormat, "F3");
}

Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Alpha takes part like the other channels, so the difference of two opaque colours has alpha 0.
Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
Color operator*(float s, const Color& a) { return a * s; }
Color operator/(const Color& a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
bool operator==(const Color& a, const Color& b) { return a.ToVector4() == b.ToVector4(); }

}  // namespace Engine
