/*
 * Pins the exact text TextFormat gives for composite formats, plain values and single numbers.
 * Format replaces numbered items with its arguments, each with an optional width and number
 * format; ToText writes a number without a format; FormatNumber applies one custom pattern or
 * standard letter to one number. The argument's type is part of the input: float, double and the
 * integer widths give different digits for the same format. Malformed or unsupported formats must
 * throw FormatException rather than yield some text. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TextFormat.h"

using engine::FormatException;
using engine::TextFormat;

namespace {

struct Named {
    std::string ToString() const { return "named"; }
};

enum class Colour { Red };
// Kept in the enum's own namespace, so argument-dependent lookup can find it from a template
// elsewhere.
std::string ToString(Colour) { return "Red"; }

// The value is a double, so each row of the table is formatted as one, even where it is written as
// a whole number.
struct Case {
    const char* format;
    double value;
    const char* expected;
};

}  // namespace

TEST(TextFormat, CompositeItemsPadAndEscape) {
    EXPECT_EQ(TextFormat::Format("{0}:{1}", 4, "x"), "4:x");
    // Items may repeat and come in any order, and a char gives its character, not its code.
    EXPECT_EQ(TextFormat::Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    EXPECT_EQ(TextFormat::Format("{0:0}:{1:00}", 4, 59), "4:59");
    EXPECT_EQ(TextFormat::Format("{0:0}:{1:00}", 5, 0), "5:00");
    // Doubled braces are literal: the first two give "{", then {0} gives 7, and the last two give
    // "}".
    EXPECT_EQ(TextFormat::Format("{{{0}}}", 7), "{7}");
    // A positive width pads on the left and a negative one on the right: 42 in five places gets
    // three leading spaces.
    EXPECT_EQ(TextFormat::Format("[{0,5}|{1,-4}]", 42, "ab"), "[   42|ab  ]");
    EXPECT_EQ(TextFormat::Format("{0}{1}", "abc", "... TRUNCATED"), "abc... TRUNCATED");
    EXPECT_EQ(TextFormat::Format("no items"), "no items");
}

TEST(TextFormat, ArgumentsOfEveryKindHaveTheirTextForm) {
    std::shared_ptr<Named> none;
    std::optional<int> empty;
    const char* nullText = nullptr;
    // A null pointer and an empty optional give empty text instead of failing.
    EXPECT_EQ(TextFormat::Format("{0}|{1}|{2}|{3}|{4}|{5}", true, false, Named{}, Colour::Red, none, empty),
              "True|False|named|Red||");
    EXPECT_EQ(TextFormat::Format("{0}|{1}|{2}", nullText, std::make_shared<Named>(), std::optional<int>(3)),
              "|named|3");
    // The eight-bit integer must print as a number, although its type is usually a character type.
    EXPECT_EQ(TextFormat::Format("{0}|{1}|{2}", std::uint8_t{200}, std::int64_t{-5}, 2.5f), "200|-5|2.5");
    // A format on a text is ignored, as for any value that is not a number.
    EXPECT_EQ(TextFormat::Format("{0:0.00}", "abc"), "abc");
}

TEST(TextFormat, MalformedCompositeFormatsThrow) {
    // Only argument 0 is passed, so {1} is well formed but out of range; the others break the
    // syntax.
    for (const char* bad : {"{1}", "{0", "}", "{x}", "{0,}", "{-1}", "a } b"}) {
        EXPECT_THROW(TextFormat::Format(bad, 1), FormatException) << bad;
    }
}

TEST(TextFormat, DefaultTextFormIsShortestRoundTrip) {
    EXPECT_EQ(TextFormat::ToText(12.5), "12.5");
    EXPECT_EQ(TextFormat::ToText(3.0), "3");
    EXPECT_EQ(TextFormat::ToText(3.0f), "3");
    EXPECT_EQ(TextFormat::ToText(0.1f), "0.1");
    EXPECT_EQ(TextFormat::ToText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(TextFormat::ToText(-2.75), "-2.75");
    // Negative zero loses its sign.
    EXPECT_EQ(TextFormat::ToText(-0.0), "0");
    EXPECT_EQ(TextFormat::ToText(1e14), "100000000000000");
    EXPECT_EQ(TextFormat::ToText(1e15), "1E+15");
    EXPECT_EQ(TextFormat::ToText(1.5e300), "1.5E+300");
    EXPECT_EQ(TextFormat::ToText(0.0001), "0.0001");
    EXPECT_EQ(TextFormat::ToText(0.00001), "1E-05");
    // Size alone does not decide on an exponent: 16777216 needs eight digits and stays plain,
    // while the smaller 1e7 needs one and gets an exponent.
    EXPECT_EQ(TextFormat::ToText(16777216.0f), "16777216");
    EXPECT_EQ(TextFormat::ToText(1e7f), "1E+07");
    EXPECT_EQ(TextFormat::ToText(123456789.0f), "1.2345679E+08");
    EXPECT_EQ(TextFormat::ToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(TextFormat::ToText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(TextFormat::ToText(-std::numeric_limits<double>::infinity()), "-Infinity");
    // This value has no positive counterpart in 64 signed bits, so negating it to get its digits
    // would overflow.
    EXPECT_EQ(TextFormat::ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Halves round away from zero, and a result that rounds to zero drops its minus and takes the
// third section, as 0.4 does under "#;(#);zero". An empty second section falls back to the first,
// with a minus. Each comma after the last digit place divides by 1000: 12345678 under "0,,"
// becomes 12.345678, then 12.
TEST(TextFormat, CustomPatternsOnDoubles) {
    const std::vector<Case> cases = {
        {"0", 4.5, "5"},          {"0", -4.5, "-5"},         {"0", 0.4, "0"},
        {"00", 5, "05"},          {"0.00", 2.5, "2.50"},     {"0.00", 2.345, "2.35"},
        {"0.000", 12.3456, "12.346"}, {"0.00", -0.001, "0.00"}, {"00.00", 1.5, "01.50"},
        {"##.###", 0, ""},        {"##.###", 0.5, ".5"},     {"##.###", 12.34567, "12.346"},
        {"##.###", 100, "100"},   {"##.###", -0.5, "-.5"},   {"#.0", 0.5, ".5"},
        {".00", 1.5, "1.50"},     {"0.0#", 1.5, "1.5"},      {"0.0#", 1.25, "1.25"},
        {"0,0", 12345, "12,345"}, {"0,0", 5, "05"},          {"#,##0.0", 1234567.89, "1,234,567.9"},
        {"0,,", 12345678, "12"},  {"#,##0,", 1234567, "1,235"}, {"0%", 0.256, "26%"},
        {"0' pts'", 5, "5 pts"},  {"\\#0", 5, "#5"},         {"$0", -5, "-$5"},
        {"#;(#);zero", 5, "5"},   {"#;(#);zero", -5, "(5)"}, {"#;(#);zero", 0, "zero"},
        {"#;(#);zero", 0.4, "zero"}, {"0;;", -3, "-3"},     {"0.00", 123456789.123, "123456789.12"},
        {"0", 1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::FormatNumber(c.value, c.format), c.expected) << c.format << " of " << c.value;
    }
}

TEST(TextFormat, CustomPatternsRoundFloatsAtSevenDigits) {
    // 12345 / 1000 in single precision is 12.3450002...; at seven digits it is 12.345.
    EXPECT_EQ(TextFormat::FormatNumber(12345 / 1000.0f, "0.0"), "12.3");
    // The carry adds a digit: 999.999 at one decimal becomes 1000.0.
    EXPECT_EQ(TextFormat::FormatNumber(999999 / 1000.0f, "0.0"), "1000.0");
    EXPECT_EQ(TextFormat::FormatNumber(9999999 / 1000000.0f, "0.000"), "10.000");
    EXPECT_EQ(TextFormat::FormatNumber(2.5f, "0.000"), "2.500");
}

TEST(TextFormat, StandardFormats) {
    EXPECT_EQ(TextFormat::FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_EQ(TextFormat::FormatNumber(-1234, "n0"), "-1,234");
    EXPECT_EQ(TextFormat::FormatNumber(1234.5, "N00"), "1,235");
    EXPECT_EQ(TextFormat::FormatNumber(1234.5, "N"), "1,234.50");
    // A double cannot hold this value and would end in 808, so integers must keep their own
    // digits.
    EXPECT_EQ(TextFormat::FormatNumber(std::numeric_limits<std::int64_t>::max(), "N0"), "9,223,372,036,854,775,807");
    EXPECT_EQ(TextFormat::FormatNumber(5, "D2"), "05");
    EXPECT_EQ(TextFormat::FormatNumber(-5, "D3"), "-005");
    EXPECT_EQ(TextFormat::FormatNumber(123, "D"), "123");
    // Fixed point rounds the exact binary value, halves away from zero.
    EXPECT_EQ(TextFormat::FormatNumber(0.125, "F2"), "0.13");
    EXPECT_EQ(TextFormat::FormatNumber(1.005, "F2"), "1.00");
    EXPECT_EQ(TextFormat::FormatNumber(2.25, "F1"), "2.3");
    EXPECT_EQ(TextFormat::FormatNumber(-0.04, "F1"), "0.0");
    EXPECT_EQ(TextFormat::FormatNumber(7, "F1"), "7.0");
    EXPECT_EQ(TextFormat::FormatNumber(255, "X"), "FF");
    EXPECT_EQ(TextFormat::FormatNumber(255, "x4"), "00ff");
    // Negative hex is two's complement at the argument's own width: eight digits for int, four for
    // the 16-bit type below.
    EXPECT_EQ(TextFormat::FormatNumber(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(TextFormat::FormatNumber(std::int16_t{-1}, "X"), "FFFF");
    // E writes at least three exponent digits, G only two.
    EXPECT_EQ(TextFormat::FormatNumber(1234.5678, "E2"), "1.23E+003");
    EXPECT_EQ(TextFormat::FormatNumber(0.0, "E1"), "0.0E+000");
    EXPECT_EQ(TextFormat::FormatNumber(0.1234, "P1"), "12.3 %");
    // Three significant digits cannot cover four integer digits, so G switches to an exponent.
    EXPECT_EQ(TextFormat::FormatNumber(1234.5, "G3"), "1.23E+03");
    EXPECT_EQ(TextFormat::FormatNumber(0.0001234, "G3"), "0.000123");
    EXPECT_EQ(TextFormat::FormatNumber(12.5, "G"), "12.5");
    EXPECT_EQ(TextFormat::FormatNumber(0.1f, "R"), "0.1");
    EXPECT_EQ(TextFormat::FormatNumber(std::nan(""), "0.00"), "NaN");
}

TEST(TextFormat, UnsupportedFormatsFailLoudly) {
    EXPECT_THROW(TextFormat::FormatNumber(1.5, "0.0E+0"), FormatException);
    EXPECT_THROW(TextFormat::FormatNumber(1.5, "C2"), FormatException);
    // D and X take integers only; the same D2 is accepted for 5.
    EXPECT_THROW(TextFormat::FormatNumber(1.5, "D2"), FormatException);
    EXPECT_THROW(TextFormat::FormatNumber(1.5, "X"), FormatException);
    EXPECT_THROW(TextFormat::FormatNumber(1, "F100"), FormatException);
    EXPECT_THROW(TextFormat::FormatNumber(1, "0'open"), FormatException);
    EXPECT_THROW(TextFormat::Format("{0:Q}", 1), FormatException);
    // A letter that does not introduce an exponent is plain text.
    EXPECT_EQ(TextFormat::FormatNumber(3, "0 Eggs"), "3 Eggs");
}
