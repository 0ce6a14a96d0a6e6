// The tree's own value types: Decimal arithmetic and the writer's number texts.
#include <gtest/gtest.h>

#include <string>

#include "foundation/tree/DataErrors.h"
#include "foundation/tree/DataTree.h"
#include "foundation/tree/Decimal.h"
#include "foundation/tree/NumberText.h"

using namespace Zintar::Data;

// The number of decimals is part of the value's written form: "1.50" keeps its trailing zero. An
// exponent moves the point instead, so "15e-3" gets three decimals and "1.5e2" becomes a plain
// 150.
TEST(Decimal, ParsesAndKeepsItsScale) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"1.50", "1.50"},
        {"-0.05", "-0.05"},
        {"0", "0"},
        {"-0", "0"},
        {"0.000", "0.000"},
        {"  12  ", "12"},
        {"+7", "7"},
        {"1.5e2", "150"},
        {"15e-3", "0.015"},
        {".5", "0.5"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        // More digits than 96 bits hold: the fraction rounds, a half to even (one more digit goes when rounding up overflows).
        {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // TryParse and Parse must agree on what is malformed: the first returns no value where the
        // second throws FormatError.
        auto d = Decimal::TryParse(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ToString(), c.written);
    }
    for (const char* bad : {"", "-", "1.2.3", "e5", "1e", "abc", "1 2", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Decimal::TryParse(bad).has_value());
        EXPECT_THROW(Decimal::Parse(bad), FormatError);
    }
    // The first text is 2^96, one more than the largest value. With no fraction to round away,
    // such input is well formed but too large, hence a different error from malformed text.
    for (const char* big : {"79228162514264337593543950336", "1e29", "-1e40"}) {
        SCOPED_TRACE(big);
        EXPECT_THROW(Decimal::Parse(big), OverflowError);
    }
}

TEST(Decimal, RoundsToIntegersHalfToEven) {
    struct Case {
        const char* text;
        long long rounded;
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2 and -3.5 gives -4.
    // Anything past the half, such as 2.51, goes to the nearer integer.
    const Case cases[] = {{"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"2.51", 3}, {"-2.5", -2}, {"-3.5", -4},
                          {"-0.4", 0}, {"9223372036854775807.4", 9223372036854775807LL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decimal::Parse(c.text).ToInt64(), c.rounded);
    }
    // The range is checked after rounding. This tie lies above an odd number, so it rounds up to
    // 9223372036854775808, which no longer fits, while the .4 case above rounds down and does.
    EXPECT_FALSE(Decimal::Parse("9223372036854775807.5").ToInt64().has_value());
    EXPECT_EQ(Decimal::Parse("-9223372036854775808").ToInt64(), INT64_MIN);
    // Rounds to -1, which has no unsigned form. By contrast -0.4 rounds to 0 and is accepted
    // despite its sign.
    EXPECT_FALSE(Decimal::Parse("-0.6").ToUInt64().has_value());
    EXPECT_EQ(Decimal::Parse("-0.4").ToUInt64(), 0u);
}

TEST(Decimal, ComparesValuesNotDigits) {
    EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.50"));
    EXPECT_EQ(Decimal::Parse("0"), Decimal::Parse("-0.00"));
    EXPECT_FALSE(Decimal::Parse("1.5") == Decimal::Parse("-1.5"));
    // The magnitude of INT64_MIN does not fit in a signed 64-bit integer, so the constructor
    // cannot simply negate its argument.
    EXPECT_EQ(Decimal(std::int64_t{INT64_MIN}).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    // Doubles are taken over at 15 significant digits, which also turns the inexact binary 0.1
    // into exactly "0.1".
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_DOUBLE_EQ(Decimal::Parse("0.1").ToDouble(), 0.1);
}

// Precision counts significant digits. The exponent form is used when the decimal exponent is
// below -4 or reaches the precision: at 15 digits, 1e14 is written out and 1e15 is not. The
// exponent is taken after rounding, so 9.5 at one digit becomes 10 and is written "1E+01".
TEST(NumberText, GeneralForm) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 15, "1"},          {100.0, 15, "100"},     {123.456, 15, "123.456"}, {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},  {1e15, 15, "1E+15"},    {1e14, 15, "100000000000000"},
        {1e100, 15, "1E+100"},   {-1.25e-7, 15, "-1.25E-07"},
        {2.0 / 3, 15, "0.666666666666667"},               {2.0 / 3, 17, "0.66666666666666663"},
        {9.5, 1, "1E+01"},       {0.0, 15, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::General(c.value, c.precision), c.text);
    }
}

TEST(ParseErrors, UnprintableBytesAreNamedByValue) {
    try {
        DataElement::Parse(std::string("[\x01]"));
        // Reached only if the parser accepted the control byte. Without it the test would pass
        // when nothing is thrown.
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("unexpected byte 0x01"), std::string::npos) << e.what();
    }
}
