#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Vector4.h"

namespace Engine {

/// A colour with red, green, blue and alpha from 0 to 1 (values outside are kept, for HDR), copied by value.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    Color() = default;
    Color(float aR, float aG, float aB, float aA) : r(aR), g(aG), b(aB), a(aA) {}
    /// Opaque: alpha 1.
    Color(float aR, float aG, float aB) : r(aR), g(aG), b(aB), a(1) {}

    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Blue() { return {0, 0, 1, 1}; }
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static Color Cyan() { return {0, 1, 1, 1}; }
    static Color Magenta() { return {1, 0, 1, 1}; }
    static Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    /// Transparent black.
    static Color Clear() { return {0, 0, 0, 0}; }

    /// a + (b - a) * t per channel, t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    /// The colour of "RRGGBB", "RRGGBBAA", "RGB" or "RGBA" hexadecimal text, with or without a leading '#'.
    /// Throws Error for any other text.
    static Color FromHex(const std::string& aText);
    /// FromHex that reports bad text by returning false and leaving aColor as it was.
    static bool TryParseHex(const std::string& aText, Color& aColor);
    /// Hue, saturation and value, each 0 to 1, of the colour's red, green and blue.
    static void RGBToHSV(const Color& aColor, float& aHue, float& aSaturation, float& aValue);
    /// The opaque colour of hue, saturation and value, each 0 to 1 (the hue wraps).
    static Color HSVToRGB(float aHue, float aSaturation, float aValue);

    /// Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    QV_PROPERTY float grayscale() const;
    QV_PROPERTY float maxColorComponent() const;

    /// "RRGGBB" in upper case, each channel clamped to [0, 1] and rounded to 0 to 255.
    std::string ToHex() const;
    /// "RRGGBBAA" in upper case.
    std::string ToHexRGBA() const;
    Vector4 ToVector4() const;
    static Color FromVector4(const Vector4& aVector);
    /// True when all channels are equal, with no tolerance.
    bool Equals(const Color& aOther) const;

    /// "RGBA(r, g, b, a)" with three decimals.
    std::string ToString() const;
    /// "RGBA(r, g, b, a)" with each channel under a number format such as "F2"; empty means "F3".
    std::string ToString(const std::string& aFormat) const;
};

Color operator+(const Color& a, const Color& b);
Color operator-(const Color& a, const Color& b);
/// Channel by channel product.
Color operator*(const Color& a, const Color& b);
Color operator*(const Color& a, float aScale);
Color operator*(float aScale, const Color& a);
Color operator/(const Color& a, float aDivisor);
/// Equal within the engine tolerance: squared distance of the four channels below 1e-10.
bool operator==(const Color& a, const Color& b);

}  // namespace Engine
