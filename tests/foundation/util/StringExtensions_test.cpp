/*
 * Checks small conversion and classification helpers: text to bytes, shortened numbers, cut and
 * capitalised text, standard deviation, and whether a value counts as a number. The string helpers
 * count in characters rather than bytes, which the accented inputs bring out. Only the default
 * encoding is shared state, so the string tests run in a fixture that restores it, while the
 * others need no setup.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/DoubleExtensions.h"
#include "foundation/util/ObjectExtensions.h"
#include "foundation/util/StringExtensions.h"

using namespace Zintar;

namespace {

// Resets on both sides of a test, because the default encoding set by one test would otherwise
// change the bytes another one gets.
class StringExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { StringExtensions::ResetForTests(); }
    void TearDown() override { StringExtensions::ResetForTests(); }
};

// Takes the characters over byte for byte: the conversion to unsigned keeps values above 0x7F, so
// the two bytes of an accented letter stay 0xC3 and 0xA9.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

enum class Colour { Red };
struct Record {
    int x = 0;
};
// An ordinary struct like Record, except that the specialisation below declares it a decimal type.
// That alone makes IsNumber accept it.
struct Money {
    long long units = 0;
};

}  // namespace

// Must stand at namespace scope and ahead of the first use of IsNumber with Money, since a
// template cannot be specialised after it has been instantiated for that type.
template <>
struct Zintar::IsDecimalType<Money> : std::true_type {};

TEST_F(StringExtensionsTest, ToByteArrayUsesTheDefaultOrTheGivenEncoding) {
    // "café": the accented letter is one character, a question mark in ASCII.
    const std::string cafe = "caf\xC3\xA9";
    // Compares addresses, which relies on the encoding accessors handing out the same shared
    // object each time.
    EXPECT_EQ(&StringExtensions::DefaultEncoding(), &Encoding::ASCII());
    EXPECT_EQ(StringExtensions::ToByteArray(cafe), Bytes("caf?"));
    EXPECT_EQ(StringExtensions::ToByteArray(cafe, Encoding::ASCII()), Bytes("caf?"));
    EXPECT_EQ(StringExtensions::ToByteArray(cafe, Encoding::UTF8()), Bytes(cafe));
    // Two bytes per character, low byte first and without a byte order mark: U+00E9 becomes 0xE9,
    // 0.
    EXPECT_EQ(StringExtensions::ToByteArray("a\xC3\xA9", Encoding::Unicode()),
              (std::vector<std::uint8_t>{'a', 0, 0xE9, 0}));
    // A byte that is not UTF-8 is one unknown character.
    EXPECT_EQ(StringExtensions::ToByteArray("a\xFF" "b"), Bytes("a?b"));
    // UTF-8 can express the replacement character U+FFFD, written EF BF BD, where ASCII has to
    // fall back to a question mark.
    EXPECT_EQ(StringExtensions::ToByteArray("a\xFF", Encoding::UTF8()), (std::vector<std::uint8_t>{'a', 0xEF, 0xBF, 0xBD}));

    // From here on the overload without an encoding follows the new default, so the accented
    // letter is no longer lost.
    StringExtensions::SetDefaultEncoding(Encoding::UTF8());
    EXPECT_EQ(StringExtensions::ToByteArray(cafe), Bytes(cafe));
}

TEST_F(StringExtensionsTest, IsNullOrEmpty) {
    // The typed null pointer selects the overload for C strings, which must test the pointer
    // before reading from it.
    const char* absent = nullptr;
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::string("x")));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("x")));
}

TEST_F(StringExtensionsTest, KiloFormatAtTheBorders) {
    // Below ten units there are three decimals, from ten units on just one. The unit is chosen
    // before rounding, so 999999 is 999.999 thousand and prints as "1000.0K" instead of moving up
    // to M. In the same way 9999999 keeps three decimals as "10.000M". Negative numbers are never
    // shortened.
    const std::vector<std::pair<int, const char*>> cases = {
        {999, "999"},          {1000, "1.000K"},       {9999, "9.999K"},       {10000, "10.0K"},
        {12345, "12.3K"},      {999999, "1000.0K"},    {1000000, "1.000M"},    {2500000, "2.500M"},
        {9999999, "10.000M"},  {10000000, "10.0M"},    {12345678, "12.3M"},    {1000000000, "1.000G"},
        {2147483647, "2.147G"}, {-5000, "-5000"},      {0, "0"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(StringExtensions::KiloFormat(n), text) << n;
    // Floats are first brought down to a whole number, so 1999.9 counts as 1999 and -0.5 becomes
    // -1, not 0.
    EXPECT_EQ(StringExtensions::KiloFormat(1999.9f), "1.999K");
    EXPECT_EQ(StringExtensions::KiloFormat(-0.5f), "-1");
    // Values beyond the int range are held at its largest value, which prints as "2.147G". NaN has
    // no such limit to fall back on and is refused.
    EXPECT_EQ(StringExtensions::KiloFormat(1e20f), "2.147G");
    EXPECT_THROW(StringExtensions::KiloFormat(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST_F(StringExtensionsTest, SSubstringCutsWholeCharacters) {
    EXPECT_EQ(StringExtensions::SSubstring("0123456789", 10), "0123456789");
    // The limit applies to the kept text only: the marker is added on top, so the result can be
    // longer than the input.
    EXPECT_EQ(StringExtensions::SSubstring("0123456789", 4), "0123... TRUNCATED");
    EXPECT_EQ(StringExtensions::SSubstring("0123456789", 0), "... TRUNCATED");
    EXPECT_EQ(StringExtensions::SSubstring("", 0), "");
    // Four characters, five bytes: the accented letter is never split.
    EXPECT_EQ(StringExtensions::SSubstring("\xC3\xA9t\xC3\xA9s", 4), "\xC3\xA9t\xC3\xA9s");
    // The three characters kept here take up five bytes, so a cut counted in bytes would give a
    // different result.
    EXPECT_EQ(StringExtensions::SSubstring("\xC3\xA9t\xC3\xA9s", 3), "\xC3\xA9t\xC3\xA9... TRUNCATED");
    EXPECT_THROW(StringExtensions::SSubstring("abc", -1), std::invalid_argument);
    const char* absent = nullptr;
    EXPECT_THROW(StringExtensions::SSubstring(absent, 3), std::invalid_argument);
}

// Lowering comes first, so capitals inside a word disappear. A hyphen starts a new word just as a
// space does, and the accented capital is lowered and raised like any other letter.
TEST_F(StringExtensionsTest, ToTitleLowersThenCapitalisesEachWord) {
    EXPECT_EQ(StringExtensions::ToTitle("hELLO wORLD"), "Hello World");
    EXPECT_EQ(StringExtensions::ToTitle("THE ÉCOLE-GAME"), "The École-Game");
    EXPECT_EQ(StringExtensions::ToTitle(""), "");
}

TEST(DoubleExtensions, PopulationStandardDeviation) {
    // The mean is 5 and the squared deviations add up to 32. Divided by all 8 values that gives 4,
    // whose root is 2.
    EXPECT_DOUBLE_EQ(DoubleExtensions::StandardDeviation(std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
    EXPECT_EQ(DoubleExtensions::StandardDeviation(std::vector<double>{}), 0.0);
    // A single value has no spread. Dividing by one less than the count would mean dividing by
    // zero here.
    EXPECT_EQ(DoubleExtensions::StandardDeviation(std::vector<double>{42}), 0.0);
    // Both values lie 1 away from the mean of 2, which gives 1. Dividing by one less than the
    // count would give about 1.41.
    EXPECT_DOUBLE_EQ(DoubleExtensions::StandardDeviation(std::vector<double>{1, 3}), 1.0);
}

// The type decides, not the text, so "3" is no number. Optionals, shared pointers and std::any are
// judged by what they hold, and empty ones are not numbers.
TEST(ObjectExtensions, IsNumber) {
    EXPECT_TRUE(ObjectExtensions::IsNumber(3));
    EXPECT_TRUE(ObjectExtensions::IsNumber(3.5));
    EXPECT_TRUE(ObjectExtensions::IsNumber(2.5f));
    EXPECT_TRUE(ObjectExtensions::IsNumber(std::uint8_t{1}));
    EXPECT_TRUE(ObjectExtensions::IsNumber(std::int64_t{1}));
    EXPECT_TRUE(ObjectExtensions::IsNumber(std::optional<int>(4)));
    EXPECT_TRUE(ObjectExtensions::IsNumber(std::make_shared<double>(1)));
    EXPECT_TRUE(ObjectExtensions::IsNumber(std::any(7u)));
    EXPECT_TRUE(ObjectExtensions::IsNumber(Money{}));
    // bool and char are integral types in C++ but do not count as numbers, whereas std::uint8_t
    // does. A bool inside std::any is turned down in the same way.
    EXPECT_FALSE(ObjectExtensions::IsNumber(true));
    EXPECT_FALSE(ObjectExtensions::IsNumber('a'));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::string("3")));
    EXPECT_FALSE(ObjectExtensions::IsNumber("3"));
    EXPECT_FALSE(ObjectExtensions::IsNumber(Colour::Red));
    EXPECT_FALSE(ObjectExtensions::IsNumber(Record{}));
    EXPECT_FALSE(ObjectExtensions::IsNumber(nullptr));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::optional<int>()));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::shared_ptr<int>()));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::any()));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::any(true)));
    EXPECT_FALSE(ObjectExtensions::IsNumber(std::any(std::string("1"))));
}
