#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Markers.h"
#include "base/TypeInfo.h"

namespace Engine {

/// One argument of a composite format: a number, bool, text, enumeration or anything with `ToString()`.
///
/// Texts are copied. A value whose type has `ToString(const std::string& aFormat)` is copied and formatted
/// when the pattern asks for it, so "{0:F1}" reaches a Vector3; other `ToString()` types are turned into text
/// at once. Null pointers and null texts print as the empty text.
class QV_NO_SCRIPT FormatArg {
public:
    FormatArg() = default;

    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, FormatArg>)
    FormatArg(const T& aValue) {
        Assign(aValue);
    }

    /// The argument's text under a format string such as "F2", "N0", "X8", "0.00" or "" (the default form).
    /// Throws Error when the format does not apply to the argument.
    std::string ToString(std::string_view aFormat = {}) const;

private:
    enum class Kind : uint8_t { Null, Bool, Signed, Unsigned, Single, Double, Text, Enum, Formattable };

    template <class T>
    void Assign(const T& aValue);
    void AssignEnum(int64_t aValue, int aBytes, const TypeInfo* aType);

    Kind mKind = Kind::Null;
    uint8_t mBytes = 0;  // width of an integer or enumeration, for hexadecimal output
    union {
        bool mBool;
        int64_t mSigned;
        uint64_t mUnsigned;
        float mSingle;
        double mDouble = 0;
    };
    std::string mText;  // a text, or the member name of an enumeration value
    std::function<std::string(const std::string&)> mFormattable;
};

/// Arguments of a composite format, by zero-based index.
using FormatArgs = std::vector<FormatArg>;

/// Fills a composite pattern: "{index[,alignment][:format]}" items, with "{{" and "}}" for literal braces.
///
/// A positive alignment pads on the left to that width, a negative one on the right. Numbers take the standard
/// formats D, E, F, G, N, P, R and X with an optional precision, or custom patterns made of 0 # . , % ; quoted
/// literals and backslash escapes (no exponent part). Standard formats round the exact binary value half away
/// from zero; custom patterns start from 15 significant digits (7 for a float). With no format a number gets its
/// shortest round-trip text. Output is culture-invariant: '.' for the point, ',' between groups of three.
/// Throws Error for a malformed pattern, an index past the arguments or a format that does not apply.
QV_NO_SCRIPT std::string Format(std::string_view aPattern, const FormatArgs& aArgs);

template <class... Args>
QV_NO_SCRIPT std::string Format(std::string_view aPattern, const Args&... aArgs) {
    return Format(aPattern, FormatArgs{FormatArg(aArgs)...});
}

namespace FormatDetail {

template <class T>
concept HasFormattedText = std::copy_constructible<T> && requires(const T& aValue, const std::string& aFormat) {
    { aValue.ToString(aFormat) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasText = requires(const T& aValue) {
    { aValue.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace FormatDetail

template <class T>
void FormatArg::Assign(const T& aValue) {
    using namespace FormatDetail;
    if constexpr (std::is_same_v<T, bool>) {
        mKind = Kind::Bool;
        mBool = aValue;
    } else if constexpr (std::is_same_v<T, char>) {
        mKind = Kind::Text;
        mText.assign(1, aValue);
    } else if constexpr (std::is_enum_v<T>) {
        AssignEnum(static_cast<int64_t>(aValue), sizeof(T), TypeOf<T>());
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        mKind = Kind::Signed;
        mBytes = sizeof(T);
        mSigned = aValue;
    } else if constexpr (std::is_integral_v<T>) {
        mKind = Kind::Unsigned;
        mBytes = sizeof(T);
        mUnsigned = aValue;
    } else if constexpr (std::is_same_v<T, float>) {
        mKind = Kind::Single;
        mSingle = aValue;
    } else if constexpr (std::is_floating_point_v<T>) {
        mKind = Kind::Double;
        mDouble = static_cast<double>(aValue);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (aValue != nullptr) {
            mKind = Kind::Text;
            mText = aValue;
        }
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        mKind = Kind::Text;
        mText = std::string_view(aValue);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (aValue) {
            mKind = Kind::Text;
            mText = *aValue;
        }
    } else if constexpr (IsShared<T>::value || std::is_pointer_v<T>) {
        if (aValue != nullptr) Assign(*aValue);
    } else if constexpr (HasFormattedText<T>) {
        mKind = Kind::Formattable;
        mFormattable = [aValue](const std::string& aFormat) { return std::string(aValue.ToString(aFormat)); };
    } else if constexpr (HasText<T>) {
        mKind = Kind::Text;
        mText = aValue.ToString();
    } else {
        static_assert(kUnsupported<T>, "a format argument needs a number, text, enumeration or ToString()");
    }
}

}  // namespace Engine
