/*
 * Checks Format mostly through tables of pattern, argument and expected text, one table for each
 * family of formats. A pattern item holds an argument index, then optionally a width after a comma
 * and a format after a colon. ExpectAll runs a table, while the tests of escapes, mixed arguments
 * and errors call Format directly. The enumeration tests depend on a type that is registered
 * during static initialisation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Rect.h"
#include "base/Vector3.h"

namespace Engine {
namespace {

struct NumberCase {
    const char* pattern;
    FormatArg value;
    const char* expected;
};

void ExpectAll(const std::vector<NumberCase>& aCases) {
    for (const auto& c : aCases) {
        std::string text;
        // An exception is reported against its own pattern and the loop goes on, so one bad row
        // does not hide the rest.
        EXPECT_NO_THROW(text = Format(c.pattern, FormatArgs{c.value})) << c.pattern;
        EXPECT_EQ(text, c.expected) << c.pattern;
    }
}

TEST(Format, FixedAndNumberFormatsRoundHalfAwayFromZeroOnTheExactValue) {
    // Halves go away from zero, not to the even neighbour: 2.5 gives 3 and -2.5 gives -3. What
    // counts as a half is decided on the stored binary value: 0.05 is stored slightly above it, so
    // one decimal gives 0.1. N works like F with thousands separators, and also defaults to two
    // decimals.
    ExpectAll({
        {"{0:F1}", 34.5 * 0.5, "17.3"},  // 17.25 is exact: a true half goes up
        {"{0:F1}", 0.35, "0.3"},         // 0.35 is stored just below the half
        {"{0:F2}", 2.675, "2.67"},       // likewise 2.67499999...
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F}", 3.14159, "3.14"},  // default precision 2
        {"{0:F3}", 1.0, "1.000"},
        {"{0:F2}", 0.1f, "0.10"},
        {"{0:F1}", 69.5f, "69.5"},
        {"{0:F2}", 42, "42.00"},
        {"{0:F2}", 1e20, "100000000000000000000.00"},
        {"{0:N2}", 1234567.891, "1,234,567.89"},
        {"{0:N0}", -1234.5, "-1,235"},
        {"{0:N2}", 999.995, "1,000.00"},  // 999.99500000000000455 carries into a new group
        {"{0:N3}", 1234.5678f, "1,234.568"},
        {"{0:N}", 1000, "1,000.00"},
        {"{0:N0}", -999, "-999"},
        {"{0:n1}", 0.05, "0.1"},
    });
}

TEST(Format, IntegerFormatsPadAndUseTheArgumentsWidthForHex) {
    // The number after D or X is a least count of digits, without the sign: D5 turns -42 into
    // -00042, and d2 keeps all of 12345. Hex shows the two's complement at the argument's own
    // width, so -1 is eight F's as an int and two as an int8_t. The lowest int64_t is included
    // because its magnitude does not fit the type.
    ExpectAll({
        {"{0:D5}", 42, "00042"},
        {"{0:D5}", -42, "-00042"},
        {"{0:D}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {"{0:d2}", 12345, "12345"},
        {"{0}", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", int8_t{-1}, "FF"},
        {"{0:X}", int64_t{-2}, "FFFFFFFFFFFFFFFE"},
        {"{0:X2}", uint16_t{0xABC}, "ABC"},
    });
}

TEST(Format, GeneralFormIsTheShortestRoundTripText) {
    // Without a format, the text has the fewest digits that read back as the same value in the
    // argument's own type, so 0.1f prints as 0.1. Exponents appear at 1E+15 for double, at 1E+07
    // for float, and for 0.00001 but not 0.0001. With G3, 1234.5678 needs four integer digits but
    // may show only three, so it becomes 1.23E+03.
    ExpectAll({
        {"{0}", 0.1, "0.1"},
        {"{0}", 1e21, "1E+21"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 1.0 / 3, "0.3333333333333333"},
        {"{0}", -60.0, "-60"},
        {"{0}", 0.0, "0"},
        {"{0}", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1e7f, "1E+07"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 3.4028235e38f, "3.4028235E+38"},
        {"{0:R}", 2.5, "2.5"},
        {"{0:G3}", 1234.5678, "1.23E+03"},
        {"{0:G3}", 0.000123456, "0.000123"},
        {"{0:G2}", 1.25, "1.3"},
        {"{0:g2}", 12345, "1.2e+04"},
        {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0:F2}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<float>::infinity(), "-Infinity"},
    });
}

TEST(Format, ExponentAndPercentFormats) {
    // E writes six decimals by default and at least three exponent digits. With E0, 9.5 rounds up
    // to 10, so the digit becomes 1 and the exponent rises to 001. P multiplies by 100 before
    // rounding and groups thousands: 123.4 gives 12,340 %.
    ExpectAll({
        {"{0:E}", 1234.5678, "1.234568E+003"},
        {"{0:E2}", 0.0, "0.00E+000"},
        {"{0:e1}", -0.00012, "-1.2e-004"},
        {"{0:E0}", 9.5, "1E+001"},
        {"{0:E3}", 5e-324, "4.941E-324"},  // the smallest subnormal, from all of its 751 digits
        {"{0:P}", 0.1234, "12.34 %"},
        {"{0:P0}", 0.5, "50 %"},
        {"{0:P1}", -0.125, "-12.5 %"},
        {"{0:P0}", 123.4, "12,340 %"},
    });
}

TEST(Format, CustomPatterns) {
    // A 0 forces a digit and a # shows one only where needed, so 0.5 under #.## has no leading
    // zero. Semicolons separate the positive, negative and zero patterns; the negative one gets no
    // minus sign of its own, so -5 prints as (5). Each comma just before the decimal point divides
    // by 1000: 1234567 under 0,,.0 is 1.2. Quotes or a backslash make # literal.
    ExpectAll({
        {"{0:0.00}", 1234.5, "1234.50"},
        {"{0:#,##0}", 1234.5, "1,235"},
        {"{0:#,##0.00}", 1234567, "1,234,567.00"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:0.##}", 1.0, "1"},
        {"{0:0.0#}", 1.25, "1.25"},
        {"{0:000}", 5, "005"},
        {"{0:0.0}", -3.14159, "-3.1"},
        {"{0:0.00}", 2.675, "2.68"},  // custom patterns start from 15 significant digits
        {"{0:0;(0)}", -5, "(5)"},
        {"{0:0;(0);zero}", 0, "zero"},
        {"{0:0.0%}", 0.256, "25.6%"},
        {"{0:#,,}", 1234567, "1"},
        {"{0:0,,.0}", 1234567, "1.2"},
        {"{0:'#'0}", 42, "#42"},
        {"{0:\\#0}", 42, "#42"},
        {"{0:(###) ###-####}", int64_t{5551234567}, "(555) 123-4567"},
        {"{0:00.00}", 1.5f, "01.50"},
    });
}

TEST(Format, AlignmentPadsToTheWidthOnEitherSide) {
    // A positive width pads on the left and a negative one on the right. It is a minimum, so
    // "hello" is not cut to 2. The format is applied first: 3.14159 becomes 3.1, and then gets
    // three spaces to reach 6.
    ExpectAll({
        {"[{0,5}]", 42, "[   42]"},
        {"[{0,-5}]", 42, "[42   ]"},
        {"[{0,6:F1}]", 3.14159, "[   3.1]"},
        {"[{0, -6 :F1}]", 3.14159, "[3.1   ]"},
        {"[{0,2}]", "hello", "[hello]"},
    });
}

TEST(Format, BracesEscapeAndArgumentsRepeat) {
    // Read from the left: a doubled brace for a literal one, then the item {0}, then another
    // doubled brace.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("}}{{"), "}{");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, TextBoolAndNullArguments) {
    const char* none = nullptr;
    std::shared_ptr<Vector3> noVector;
    EXPECT_EQ(Format("debugHost:{0}, debugBuild:{1}", false, true), "debugHost:False, debugBuild:True");
    EXPECT_EQ(Format("{0}{1}{2}", std::string("ab"), std::string_view("cd"), 'e'), "abcde");
    // A null string pointer, an empty optional and a null shared pointer all print as empty text
    // instead of failing.
    EXPECT_EQ(Format("[{0}][{1}][{2}]", none, std::optional<std::string>(), noVector), "[][][]");
    EXPECT_EQ(Format("{0:F3}", true), "True");  // formats do not apply to texts and bools
}

TEST(Format, RecordsTakeTheFormatForEachComponent) {
    auto shared = std::make_shared<Vector3>(4, 5, 6);
    // The format is handed to each component; without one, the vector's components get two
    // decimals. A shared pointer prints the object it points to.
    EXPECT_EQ(Format("{0}", Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(Format("{0:F1}", Vector3(1, 2.5f, -3)), "(1.0, 2.5, -3.0)");
    EXPECT_EQ(Format("{0}", shared), "(4.00, 5.00, 6.00)");
    EXPECT_EQ(Format("{0:F0}", Rect(1, 2, 3, 4)), "(x:1, y:2, width:3, height:4)");
}

struct Named {
    std::string ToString() const { return "named"; }
};

// "named" has five characters, so the width of -6 adds one space on the right.
TEST(Format, AnythingWithToStringIsText) { EXPECT_EQ(Format("<{0,-6}>", Named{}), "<named >"); }

// Plain is left unregistered and Listed is registered below, to compare both cases. Their
// different sizes show in hex: 0002 for 16 bits, 00000007 for 32.
enum class Plain : int16_t { A = 2 };
enum class Listed : int32_t { Alpha = 0, Beta = 7 };

// These names and numbers are written by hand, so they have to be kept in step with Listed.
void BuildListed(TypeInfo::Parts& aParts) { aParts.enumEntries = {{"Alpha", 0}, {"Beta", 7}}; }

// Registered by a namespace-scope initialiser, so the type is known before the test that prints it
// runs.
const TypeInfo* gListed = TypeRegistry::Add(
    std::make_unique<TypeInfo>("Tests", "Listed", "Tests.Listed", TypeKind::Enum, sizeof(Listed), BuildListed),
    std::type_index(typeid(Listed)));

TEST(Format, EnumerationsPrintTheirMemberNameWhenRegistered) {
    ASSERT_NE(gListed, nullptr);
    // A registered value prints its name, unless D or X asks for the number. 3 matches no entry
    // and prints as a number, as does a value of an unregistered type.
    ExpectAll({
        {"{0}", Listed::Beta, "Beta"},
        {"{0:G}", Listed::Alpha, "Alpha"},
        {"{0:D}", Listed::Beta, "7"},
        {"{0:X}", Listed::Beta, "00000007"},
        {"{0}", static_cast<Listed>(3), "3"},
        {"{0}", Plain::A, "2"},
        {"{0:X}", Plain::A, "0002"},
    });
}

TEST(Format, MalformedPatternsAndBadFormatsRaiseErrors) {
    struct Case {
        const char* pattern;
        const char* messagePart;
    };
    // Each row is formatted with the single argument 1.5: {1} therefore asks for an argument that
    // was not given, and D and X fail because they do not accept a floating-point value.
    const Case cases[] = {
        {"{1}", "only 1 were given"},
        {"{0", "not closed"},
        {"{0:F2", "not closed"},
        {"{a}", "without an argument index"},
        {"{-1}", "without an argument index"},
        {"{}", "without an argument index"},
        {"a } b", "lone '}'"},
        {"{0,x}", "alignment"},
        {"{0:D2}", "not a valid format"},
        {"{0:X}", "not a valid format"},
        {"{0:Q}", "not a valid format"},
        {"{0:F{1}}", "inside a format string"},
    };
    for (const auto& c : cases) {
        try {
            Format(c.pattern, 1.5);
            // Reached only when Format returns normally; without it, a pattern wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << c.pattern << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << c.pattern << ": " << e.what();
        }
    }
    // F is refused for an enumeration, even a registered one, although its value is a number.
    EXPECT_THROW(Format("{0:F2}", Listed::Beta), Error);
}

}  // namespace
}  // namespace Engine
