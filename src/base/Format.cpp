/*
 * Expands patterns with {index,alignment:format} placeholders into text. Format parses the pattern
 * and hands each format string to FormatArg::ToString, which picks a path by the argument's kind;
 * numbers go on to FormatNumber, which chooses between a standard letter form and a custom digit
 * picture. Apart from D and X, finite numbers are worked on as a Decimal, so scaling and rounding
 * happen on decimal digits and add no binary error. Malformed patterns and unsuitable formats
 * throw Error.
 */
#include "base/Format.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Error.h"

namespace Engine {
namespace {

// Significant digits that custom patterns see before their own rounding, as the default text forms have.
constexpr int kDoubleCustomDigits = 15;
constexpr int kSingleCustomDigits = 7;
// Digit counts below which the general form of the shortest text stays positional.
constexpr int kDoubleGeneralDigits = 15;
constexpr int kSingleGeneralDigits = 7;

/// A decimal number: 0.digits × 10^scale, with no leading or trailing zero digit (empty for zero).
struct Decimal {
    // Kept apart from the digits, so a negative zero, or a negative number rounded to zero, still
    // carries its sign.
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 123.45 is "12345" with scale 3,
    // and 0.00123 is "123" with scale -2.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the Decimal invariant after an edit. Dropping zeros at the end leaves the scale alone,
// because 0.12 and 0.1200 are equal; only zero has its scale reset, to give it a single form.
void TrimTrailingZeros(Decimal& aNumber) {
    while (!aNumber.digits.empty() && aNumber.digits.back() == '0') aNumber.digits.pop_back();
    if (aNumber.digits.empty()) aNumber.scale = 0;
}

// Reads the "d.ddde±x" text of std::to_chars' scientific form.
Decimal FromScientific(std::string_view aText, bool aNegative) {
    Decimal number;
    number.negative = aNegative;
    size_t e = aText.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (aText[i] != '.') number.digits += aText[i];
    }
    int exponent = 0;
    std::string_view tail = aText.substr(e + 1);
    // std::from_chars does not accept a leading plus sign.
    if (!tail.empty() && tail[0] == '+') tail.remove_prefix(1);
    std::from_chars(tail.data(), tail.data() + tail.size(), exponent);
    // One more than the exponent, because the point moves in front of the first digit: "1.25e+03"
    // becomes "125" with scale 4.
    number.scale = exponent + 1;
    size_t lead = number.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        number.digits.clear();
    } else {
        number.digits.erase(0, lead);
        number.scale -= static_cast<int>(lead);
    }
    TrimTrailingZeros(number);
    return number;
}

// Every digit of the binary value. A double m × 2^-k (m odd) has exactly k decimal places, so printing that many
// places is exact and costs only the digits the value really has.
Decimal Exact(double aValue) {
    // The value must be finite; Standard and Custom deal with NaN and the infinities before asking
    // for digits.
    double magnitude = std::fabs(aValue);
    int exponent = 0;
    double fraction = std::frexp(magnitude, &exponent);
    // The fraction lies in [0.5, 1), so 53 bits hold it as a whole number. For 0.75 the mantissa
    // is 3 × 2^51 and the exponent 0, which leaves 53 - 0 - 51 = 2 decimal places.
    auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int places = mantissa == 0 ? 0 : std::max(0, 53 - exponent - std::countr_zero(mantissa));
    char buffer[1500];  // at most 309 integer digits, or 1074 places below 1
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places);
    Decimal number;
    number.negative = std::signbit(aValue);
    std::string_view text(buffer, result.ptr);
    size_t point = text.find('.');
    number.scale = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    for (char c : text) {
        if (c != '.') number.digits += c;
    }
    size_t lead = number.digits.find_first_not_of('0');
    if (lead == std::string::npos) lead = number.digits.size();
    number.digits.erase(0, lead);
    // Each leading zero removed moves the point one place: "0.0625" starts as "00625" with scale 1
    // and ends as "625" with scale -1.
    number.scale -= static_cast<int>(lead);
    TrimTrailingZeros(number);
    return number;
}

// The argument's type decides the digits: 0.1 held as a float gives "1", but the same value
// widened to double needs "10000000149011612". Single values must therefore be narrowed before the
// call.
template <class F>
Decimal Shortest(F aValue) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(aValue), std::chars_format::scientific);
    return FromScientific({buffer, result.ptr}, std::signbit(aValue));
}

Decimal FromInteger(uint64_t aMagnitude, bool aNegative) {
    Decimal number;
    number.negative = aNegative;
    number.digits = std::to_string(aMagnitude);
    // Taken before the trailing zeros go, so 1200 becomes "12" with scale 4 and keeps its size.
    number.scale = static_cast<int>(number.digits.size());
    if (aMagnitude == 0) number.digits.clear();
    TrimTrailingZeros(number);
    return number;
}

// Keeps the first aKeep digits, rounding half away from zero. The digits are exact, so a following digit of 5
// or more means at least one half.
void RoundDigits(Decimal& aNumber, int aKeep) {
    if (aKeep >= static_cast<int>(aNumber.digits.size())) return;
    // The first digit lies at least one place beyond the rounding position, so the value is below
    // half a unit: 0.004 to one place has scale -2 and keeps -1 digits, which gives zero.
    if (aKeep < 0) {
        aNumber.digits.clear();
        aNumber.scale = 0;
        return;
    }
    bool up = aNumber.digits[aKeep] >= '5';
    aNumber.digits.resize(aKeep);
    // The carry drops nines, since they turn into trailing zeros. 9.96 to one place keeps "99",
    // loses both and becomes "1" with scale 2, which is 10. Keeping zero digits works the same
    // way: 0.06 to one place becomes "1" with scale 0, which is 0.1.
    if (up) {
        while (!aNumber.digits.empty() && aNumber.digits.back() == '9') aNumber.digits.pop_back();
        if (aNumber.digits.empty()) {
            aNumber.digits = "1";
            aNumber.scale += 1;
        } else {
            aNumber.digits.back() = static_cast<char>(aNumber.digits.back() + 1);
        }
    }
    TrimTrailingZeros(aNumber);
}

// The scale counts the digits before the point, so 123.456 to two places keeps 3 + 2 = 5 digits
// and gives 123.46.
void RoundFraction(Decimal& aNumber, int aFractionDigits) { RoundDigits(aNumber, aNumber.scale + aFractionDigits); }

std::string IntegerDigits(const Decimal& aNumber) {
    if (aNumber.scale <= 0) return "0";
    std::string out = aNumber.digits.substr(0, std::min<size_t>(aNumber.digits.size(), aNumber.scale));
    // Puts back the zeros that the Decimal form leaves out: "12" with scale 4 becomes "1200".
    out.resize(aNumber.scale, '0');
    return out;
}

std::string FractionDigits(const Decimal& aNumber, int aCount) {
    std::string out(std::max(aCount, 0), '0');
    for (int i = 0; i < aCount; ++i) {
        // Negative while still in the zeros between the point and the first digit, and past the
        // end once the digits run out; both cases leave the '0' already there.
        int index = aNumber.scale + i;
        if (index >= 0 && index < static_cast<int>(aNumber.digits.size())) out[i] = aNumber.digits[index];
    }
    return out;
}

std::string Grouped(const std::string& aDigits) {
    std::string out;
    size_t count = aDigits.size();
    for (size_t i = 0; i < count; ++i) {
        // Groups are counted from the right: "1234567" gets a comma with 6 and with 3 digits left,
        // giving "1,234,567".
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += aDigits[i];
    }
    return out;
}

std::string Fixed(const Decimal& aNumber, int aFractionDigits, bool aGroups) {
    std::string integer = IntegerDigits(aNumber);
    // The sign survives rounding to zero, so -0.001 with two places gives "-0.00". WriteCustom
    // takes its sign from the caller instead.
    std::string out = aNumber.negative ? "-" : "";
    out += aGroups ? Grouped(integer) : integer;
    if (aFractionDigits > 0) out += '.' + FractionDigits(aNumber, aFractionDigits);
    return out;
}

std::string Exponent(int aExponent, char aLetter, int aMinDigits) {
    std::string digits = std::to_string(std::abs(aExponent));
    if (static_cast<int>(digits.size()) < aMinDigits) digits.insert(0, aMinDigits - digits.size(), '0');
    return std::string(1, aLetter) + (aExponent < 0 ? '-' : '+') + digits;
}

// d.dddE+ddd with exactly aFractionDigits after the point.
std::string Scientific(Decimal aNumber, int aFractionDigits, char aLetter) {
    // One digit stands before the point, hence the extra one: 1234.5 with two fraction digits
    // keeps "123" and gives "1.23E+003".
    RoundDigits(aNumber, aFractionDigits + 1);
    std::string digits = aNumber.digits;
    // Restores trimmed zeros and gives zero a first digit to print, as its digit string is empty.
    digits.resize(aFractionDigits + 1, '0');
    std::string out = aNumber.negative ? "-" : "";
    out += digits[0];
    if (aFractionDigits > 0) out += '.' + digits.substr(1);
    return out + Exponent(aNumber.IsZero() ? 0 : aNumber.scale - 1, aLetter, 3);
}

// The general form: positional while the point falls within aMaxDigits and the number is not below 1e-4.
std::string General(const Decimal& aNumber, int aMaxDigits, char aLetter) {
    std::string out = aNumber.negative ? "-" : "";
    if (aNumber.IsZero()) return out + "0";
    const std::string& digits = aNumber.digits;
    // A scale of -3 is 0.0001, still positional; 0.00001 has scale -4 and becomes "1E-05".
    if (aNumber.scale > aMaxDigits || aNumber.scale < -3) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        return out + Exponent(aNumber.scale - 1, aLetter, 2);
    }
    if (aNumber.scale <= 0) return out + "0." + std::string(-aNumber.scale, '0') + digits;
    out += IntegerDigits(aNumber);
    // Digits past the scale are the fraction; when there are none, IntegerDigits has already
    // filled up with zeros and no point is written.
    if (static_cast<int>(digits.size()) > aNumber.scale) out += '.' + digits.substr(aNumber.scale);
    return out;
}

[[noreturn]] void BadFormat(std::string_view aFormat, std::string_view aWhat) {
    throw Error("Format: \"" + std::string(aFormat) + "\" is not a valid format for " + std::string(aWhat));
}

/// The numeric argument in the shapes the formats need.
struct Number {
    enum class Kind { Signed, Unsigned, Single, Double } kind;
    // Width of the original integer type, needed by Hexadecimal to cut off sign extension.
    int bytes = 8;
    int64_t integer = 0;
    uint64_t natural = 0;
    // Holds Single values too, without loss; `kind` remembers that their shortest text must be
    // found as a float.
    double real = 0;

    bool IsInteger() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
    bool IsNegative() const { return kind == Kind::Signed ? integer < 0 : std::signbit(real) && !IsInteger(); }
    uint64_t Magnitude() const {
        if (kind == Kind::Unsigned) return natural;
        // Negated as unsigned, because the magnitude of the smallest int64_t does not fit in an
        // int64_t.
        return integer < 0 ? uint64_t{0} - static_cast<uint64_t>(integer) : static_cast<uint64_t>(integer);
    }
    Decimal ExactDecimal() const { return IsInteger() ? FromInteger(Magnitude(), IsNegative()) : Exact(real); }
    Decimal ShortestDecimal() const {
        if (IsInteger()) return ExactDecimal();
        if (kind == Kind::Single) return Shortest(static_cast<float>(real));
        return Shortest(real);
    }
};

std::optional<std::string> NonFinite(const Number& aNumber) {
    // An empty result tells the caller that the number has digits to format.
    if (aNumber.IsInteger() || std::isfinite(aNumber.real)) return std::nullopt;
    if (std::isnan(aNumber.real)) return "NaN";
    return aNumber.real < 0 ? "-Infinity" : "Infinity";
}

std::string Hexadecimal(const Number& aNumber, bool aUpper, int aMinDigits) {
    uint64_t bits = aNumber.kind == Number::Kind::Unsigned ? aNumber.natural : static_cast<uint64_t>(aNumber.integer);
    // A negative value is sign-extended to 64 bits, so -1 from a one-byte type is masked to "ff".
    // Eight-byte values skip this because shifting by 64 is undefined.
    if (aNumber.bytes < 8) bits &= (uint64_t{1} << (aNumber.bytes * 8)) - 1;
    char buffer[17];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    std::string out(buffer, result.ptr);
    if (aUpper) std::transform(out.begin(), out.end(), out.begin(), [](char c) { return std::toupper(c); });
    if (static_cast<int>(out.size()) < aMinDigits) out.insert(0, aMinDigits - out.size(), '0');
    return out;
}

std::string Standard(const Number& aNumber, char aLetter, int aPrecision, std::string_view aFormat) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(aLetter)));
    if (upper == 'D' || upper == 'X') {
        // Tested ahead of NonFinite, so NaN with "D" throws instead of printing "NaN".
        if (!aNumber.IsInteger()) BadFormat(aFormat, "a floating-point number");
        if (upper == 'X') return Hexadecimal(aNumber, aLetter == 'X', aPrecision);
        std::string digits = std::to_string(aNumber.Magnitude());
        // A precision of -1 means none was given and adds no padding. The sign comes after the
        // padding and does not count towards it: -5 with "D3" gives "-005".
        if (static_cast<int>(digits.size()) < aPrecision) digits.insert(0, aPrecision - digits.size(), '0');
        return (aNumber.IsNegative() ? "-" : "") + digits;
    }
    if (auto text = NonFinite(aNumber)) return *text;
    char exponentLetter = std::isupper(static_cast<unsigned char>(aLetter)) ? 'E' : 'e';
    switch (upper) {
        case 'F':
        case 'N': {
            int fraction = aPrecision < 0 ? 2 : aPrecision;
            Decimal number = aNumber.ExactDecimal();
            RoundFraction(number, fraction);
            return Fixed(number, fraction, upper == 'N');
        }
        case 'P': {
            int fraction = aPrecision < 0 ? 2 : aPrecision;
            Decimal number = aNumber.ExactDecimal();
            // Multiplies by 100 by moving the point, before rounding, so 0.1234 becomes "12.34 %".
            // Zero is left out to keep its scale at 0.
            if (!number.IsZero()) number.scale += 2;
            RoundFraction(number, fraction);
            return Fixed(number, fraction, true) + " %";
        }
        case 'E':
            return Scientific(aNumber.ExactDecimal(), aPrecision < 0 ? 6 : aPrecision, exponentLetter);
        case 'G':
        case 'R': {
            // "G0" counts as having no precision, and "R" ignores any precision it is given.
            if (upper == 'G' && aPrecision > 0) {
                Decimal number = aNumber.ExactDecimal();
                RoundDigits(number, aPrecision);
                return General(number, aPrecision, exponentLetter);
            }
            Decimal number = aNumber.ShortestDecimal();
            int floor = aNumber.kind == Number::Kind::Single ? kSingleGeneralDigits : kDoubleGeneralDigits;
            if (aNumber.IsInteger()) floor = std::numeric_limits<int>::max();
            // The limit grows to the digit count, so a double with 17 significant digits can still
            // print positionally, while 1e15 has one digit and scale 16 and prints as "1E+15".
            // Integers get no practical limit and never use an exponent.
            return General(number, std::max(floor, static_cast<int>(number.digits.size())), exponentLetter);
        }
        default:
            BadFormat(aFormat, "a number");
    }
}

// Splits a custom pattern into its ';' sections, leaving quoted and escaped characters alone.
std::vector<std::string_view> Sections(std::string_view aFormat) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < aFormat.size(); ++i) {
        char c = aFormat[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(aFormat.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so the result has at least one section and index 0 is valid.
    sections.push_back(aFormat.substr(start));
    return sections;
}

/// What a custom section asks for, gathered before any digit is written.
struct CustomLayout {
    int integerPlaces = 0;       // '0' and '#' before the point
    int firstIntegerZero = -1;   // index among them of the first '0'
    int fractionPlaces = 0;      // '0' and '#' after the point
    int lastFractionZero = 0;    // places after the point up to and including the last '0'
    bool groups = false;         // a ',' between two integer places
    int thousandsDivisions = 0;  // ',' right before the point or the end of the integer places
    int percents = 0;
};

// Follows the same quote and escape rules as WriteCustom. The two must agree on which characters
// are places, because WriteCustom uses these counts to match digits to places.
CustomLayout Layout(std::string_view aSection) {
    CustomLayout layout;
    bool afterPoint = false;
    bool sawPlace = false;
    int pendingCommas = 0;
    char quote = 0;
    for (size_t i = 0; i < aSection.size(); ++i) {
        char c = aSection[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
                quote = c;
                break;
            case '\\':
                ++i;
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    ++layout.fractionPlaces;
                    // Remembers the place of the latest '0', so "0.0#0#" has four fraction places
                    // and must show at least three of them.
                    if (c == '0') layout.lastFractionZero = layout.fractionPlaces;
                } else {
                    // A comma groups only once another integer place follows it. Commas still
                    // pending at the point or the end divide by a thousand each: "#,##0" groups,
                    // and "0,," shows millions.
                    if (pendingCommas > 0 && sawPlace) layout.groups = true;
                    pendingCommas = 0;
                    if (c == '0' && layout.firstIntegerZero < 0) layout.firstIntegerZero = layout.integerPlaces;
                    ++layout.integerPlaces;
                    sawPlace = true;
                }
                break;
            case ',':
                if (!afterPoint && sawPlace) ++pendingCommas;
                break;
            case '.':
                if (!afterPoint) {
                    layout.thousandsDivisions = pendingCommas;
                    pendingCommas = 0;
                    afterPoint = true;
                }
                break;
            case '%':
                ++layout.percents;
                break;
            default:
                break;
        }
    }
    if (!afterPoint) layout.thousandsDivisions = pendingCommas;
    return layout;
}

std::string WriteCustom(std::string_view aSection, const CustomLayout& aLayout, const Decimal& aNumber, bool aSign) {
    // Left empty for values below 1, so "#.##" prints 0.5 as ".5"; only a '0' place forces a
    // leading zero.
    std::string integer = aNumber.scale > 0 ? IntegerDigits(aNumber) : "";
    // Every place from the first '0' on must show a digit: "#000" has four places with the first
    // '0' at index 1, so 7 prints as "007".
    int minimum = aLayout.firstIntegerZero < 0 ? 0 : aLayout.integerPlaces - aLayout.firstIntegerZero;
    if (static_cast<int>(integer.size()) < minimum) integer.insert(0, minimum - integer.size(), '0');
    // Zeros at the end are then dropped back to the last '0' place: 1.5 in "0.0##" starts as "500"
    // and ends as "5".
    std::string fraction = FractionDigits(aNumber, aLayout.fractionPlaces);
    while (static_cast<int>(fraction.size()) > aLayout.lastFractionZero && fraction.back() == '0') fraction.pop_back();

    std::string out = aSign ? "-" : "";
    // Digits minus places. When positive, the first place also writes the surplus: 1234 in "00"
    // has offset 2, so the places write "123" and "4". When negative, the leading places write
    // nothing: 5 in "##0" appears only at the last one.
    int offset = static_cast<int>(integer.size()) - aLayout.integerPlaces;
    int integerPlace = 0;
    int fractionPlace = 0;
    bool afterPoint = false;
    char quote = 0;
    for (size_t i = 0; i < aSection.size(); ++i) {
        char c = aSection[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
                quote = c;
                break;
            case '\\':
                if (i + 1 < aSection.size()) out += aSection[++i];
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    if (fractionPlace < static_cast<int>(fraction.size())) out += fraction[fractionPlace];
                    ++fractionPlace;
                } else if (aLayout.groups) {
                    // The whole grouped number goes in at the first place and later places write
                    // nothing, so literals between places end up after it.
                    if (integerPlace++ == 0) out += Grouped(integer);
                } else {
                    int index = integerPlace + offset;
                    if (integerPlace == 0 && offset > 0) {
                        out += integer.substr(0, offset + 1);
                    } else if (index >= 0) {
                        out += integer[index];
                    }
                    ++integerPlace;
                }
                break;
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    // The point appears only if fraction digits remain: 3 in "0.##" prints as "3".
                    if (!fraction.empty()) out += '.';
                } else {
                    out += c;
                }
                break;
            case ',':
                break;
            // '%' arrives here and is printed as a literal; its factor of 100 is already in the
            // number.
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string Custom(const Number& aNumber, std::string_view aFormat) {
    if (auto text = NonFinite(aNumber)) return *text;
    // The exact digits of 0.1 run on past the first one; rounding to the custom digit count below
    // removes that tail before the pattern does its own rounding.
    Decimal value = aNumber.ExactDecimal();
    if (!aNumber.IsInteger())
        RoundDigits(value, aNumber.kind == Number::Kind::Single ? kSingleCustomDigits : kDoubleCustomDigits);

    auto sections = Sections(aFormat);
    // Scales and rounds a fresh copy of the value for one section, since sections may differ in
    // places, percent signs and commas. 12345678 in "0,," has its scale cut from 8 to 2 and rounds
    // to 12.
    auto shaped = [&](size_t aIndex) {
        CustomLayout layout = Layout(sections[aIndex]);
        Decimal number = value;
        if (!number.IsZero()) number.scale += 2 * layout.percents - 3 * layout.thousandsDivisions;
        RoundFraction(number, layout.fractionPlaces);
        return std::pair{layout, number};
    };
    size_t section = value.negative && sections.size() > 1 && !sections[1].empty() ? 1 : 0;
    auto shape = shaped(section);
    // Zero is judged after rounding, so 0.001 in "0.00;-0.00;none" prints "none". An empty second
    // or third section falls back on the first.
    if (shape.second.IsZero() && sections.size() > 2 && !sections[2].empty()) {
        section = 2;
        shape = shaped(section);
    }
    // The second section supplies its own sign, if any. In the first, a value rounded to zero
    // loses it: -0.001 in "0.00" prints "0.00".
    bool sign = section == 0 && shape.second.negative && !shape.second.IsZero();
    return WriteCustom(sections[section], shape.first, shape.second, sign);
}

std::string FormatNumber(const Number& aNumber, std::string_view aFormat) {
    if (aFormat.empty()) return Standard(aNumber, 'G', -1, aFormat);
    // A letter followed by digits only is a standard format, so an unknown one such as "Z" throws
    // instead of printing as a literal. The length limit leaves at most nine digits, which fit in
    // an int.
    bool standard = std::isalpha(static_cast<unsigned char>(aFormat[0])) && aFormat.size() <= 10 &&
                    std::all_of(aFormat.begin() + 1, aFormat.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!standard) return Custom(aNumber, aFormat);
    // Stays -1 when no digits follow, which tells "F" with its default of two places from "F0".
    int precision = -1;
    if (aFormat.size() > 1) std::from_chars(aFormat.data() + 1, aFormat.data() + aFormat.size(), precision);
    return Standard(aNumber, aFormat[0], precision, aFormat);
}

void Append(std::string& aOut, const std::string& aText, int aAlignment) {
    // The width is counted in bytes, and longer text is never cut. A positive alignment pads on
    // the left: 7 with 3 gives two spaces and "7".
    int width = std::abs(aAlignment);
    int pad = width - static_cast<int>(aText.size());
    if (pad > 0 && aAlignment > 0) aOut.append(pad, ' ');
    aOut += aText;
    if (pad > 0 && aAlignment < 0) aOut.append(pad, ' ');
}

[[noreturn]] void BadPattern(std::string_view aPattern, size_t aPosition, std::string_view aWhat) {
    throw Error("Format: " + std::string(aWhat) + " at position " + std::to_string(aPosition) + " of \"" +
                std::string(aPattern) + "\"");
}

}  // namespace

void FormatArg::AssignEnum(int64_t aValue, int aBytes, const TypeInfo* aType) {
    mKind = Kind::Enum;
    mBytes = static_cast<uint8_t>(aBytes);
    mSigned = aValue;
    // The name is looked up now and kept as text; if mText is empty, ToString prints the number
    // instead.
    if (aType != nullptr) mText = aType->EnumName(aValue);
}

std::string FormatArg::ToString(std::string_view aFormat) const {
    Number number{Number::Kind::Signed};
    switch (mKind) {
        // Null, Bool and Text ignore the format string; Format still applies the alignment to
        // their text.
        case Kind::Null:
            return {};
        case Kind::Bool:
            return mBool ? "True" : "False";
        case Kind::Text:
            return mText;
        case Kind::Formattable:
            return mFormattable(std::string(aFormat));
        case Kind::Enum: {
            char letter =
                aFormat.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(aFormat[0])));
            // Enumerations take a single letter in either case, without precision, so "D3" throws.
            if (aFormat.size() > 1 || (letter != 'G' && letter != 'F' && letter != 'D' && letter != 'X'))
                BadFormat(aFormat, "an enumeration");
            number.bytes = mBytes;
            number.integer = mSigned;
            // Padded to the full width of the type and in upper case even for "x": 10 in a
            // two-byte enumeration gives "000A".
            if (letter == 'X') return FormatNumber(number, "X" + std::to_string(mBytes * 2));
            if (letter == 'D' || mText.empty()) return FormatNumber(number, "D");
            return mText;
        }
        case Kind::Signed:
            number.bytes = mBytes;
            number.integer = mSigned;
            break;
        case Kind::Unsigned:
            number.kind = Number::Kind::Unsigned;
            number.bytes = mBytes;
            number.natural = mUnsigned;
            break;
        case Kind::Single:
            number.kind = Number::Kind::Single;
            number.real = mSingle;
            break;
        case Kind::Double:
            number.kind = Number::Kind::Double;
            number.real = mDouble;
            break;
    }
    return FormatNumber(number, aFormat);
}

std::string Format(std::string_view aPattern, const FormatArgs& aArgs) {
    std::string out;
    out.reserve(aPattern.size() + 16 * aArgs.size());
    size_t i = 0;
    size_t size = aPattern.size();
    auto skipSpaces = [&] {
        while (i < size && aPattern[i] == ' ') ++i;
    };
    while (i < size) {
        char c = aPattern[i];
        if (c == '}') {
            if (i + 1 < size && aPattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadPattern(aPattern, i, "a lone '}' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < size && aPattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // Keeps the position of the '{', so that most errors in a placeholder point to its
        // beginning.
        size_t start = i++;
        if (i >= size || aPattern[i] < '0' || aPattern[i] > '9')
            BadPattern(aPattern, start, "a placeholder without an argument index");
        size_t index = 0;
        while (i < size && aPattern[i] >= '0' && aPattern[i] <= '9') {
            index = index * 10 + static_cast<size_t>(aPattern[i++] - '0');
            // Checked after each digit, so a long run of digits is refused before the index can
            // overflow.
            if (index > 1000000) BadPattern(aPattern, start, "an argument index that is too large");
        }
        // Spaces may follow the index and surround the alignment, but not come before the index.
        skipSpaces();
        int alignment = 0;
        if (i < size && aPattern[i] == ',') {
            ++i;
            skipSpaces();
            bool left = i < size && aPattern[i] == '-';
            if (left) ++i;
            if (i >= size || aPattern[i] < '0' || aPattern[i] > '9')
                BadPattern(aPattern, start, "an alignment that is not a number");
            while (i < size && aPattern[i] >= '0' && aPattern[i] <= '9') {
                alignment = alignment * 10 + (aPattern[i++] - '0');
                if (alignment > 100000) BadPattern(aPattern, start, "an alignment that is too large");
            }
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string_view format;
        if (i < size && aPattern[i] == ':') {
            size_t formatStart = ++i;
            // The format runs to the first '}', spaces included; doubled braces are not an escape
            // in here.
            while (i < size && aPattern[i] != '}') {
                if (aPattern[i] == '{') BadPattern(aPattern, i, "a '{' inside a format string");
                ++i;
            }
            format = aPattern.substr(formatStart, i - formatStart);
        }
        if (i >= size || aPattern[i] != '}') BadPattern(aPattern, start, "a placeholder that is not closed by '}'");
        ++i;
        // Looked at only once the placeholder has parsed, so a syntax error is reported ahead of a
        // missing argument.
        if (index >= aArgs.size()) {
            throw Error("Format: the placeholder {" + std::to_string(index) + "} asks for argument " +
                        std::to_string(index) + " but only " + std::to_string(aArgs.size()) +
                        " were given (indices start at zero)");
        }
        // "{0,6:F2}" with 3.14159 formats to "3.14" first and is then padded to six with two
        // spaces in front.
        Append(out, aArgs[index].ToString(format), alignment);
    }
    return out;
}

}  // namespace Engine
