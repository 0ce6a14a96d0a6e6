/*
 * Feeds fixed strings to the number parser and the case mapper and compares the results. Parsing
 * either yields a value, with infinity or zero when the magnitude does not fit, or throws
 * FormatException. Case mapping hands malformed bytes back unchanged instead of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/TextCase.h"
#include "platform/engine/TextParse.h"

using engine::FormatException;
using engine::TextCase;
using engine::TextParse;

TEST(TextParse, ReadsInvariantNumbers) {
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("  -12.25 "), -12.25f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("+3"), 3.0f);
    // The comma is passed over as a group separator, whereas a leading one, as in ",5" below, is
    // refused.
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle(".5"), 0.5f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("5."), 5.0f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("1e3"), 1000.0f);
    EXPECT_FLOAT_EQ(TextParse::ParseSingle("2.5E-1"), 0.25f);
    EXPECT_DOUBLE_EQ(TextParse::ParseDouble("0.1"), 0.1);
    EXPECT_TRUE(std::isnan(TextParse::ParseSingle("NaN")));
    EXPECT_EQ(TextParse::ParseSingle("-infinity"), -std::numeric_limits<float>::infinity());
    // Beyond the range: the infinity of the sign, or zero when too small.
    EXPECT_EQ(TextParse::ParseSingle("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(TextParse::ParseSingle("-1e400"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(TextParse::ParseDouble("1e-400"), 0.0);
    EXPECT_EQ(TextParse::ParseSingle("0.0000000000000000000000000000000000000000000000000001"), 0.0f);
}

TEST(TextParse, RejectsWhatIsNotANumber) {
    for (const char* bad : {"", "   ", "abc", "1.2.3", "1e", "--1", "1-", ",5", "2,5e", "1 2", "0x10", "inf", "true"}) {
        // Quoting the input in the message makes the empty and blank cases visible on failure.
        EXPECT_THROW(TextParse::ParseSingle(bad), FormatException) << '"' << bad << '"';
    }
}

TEST(TextCase, MapsCaseAndTitlesWords) {
    EXPECT_EQ(TextCase::ToLower("HeLLo WÖRLD"), "hello wörld");
    EXPECT_EQ(TextCase::ToUpper("abc é"), "ABC É");
    EXPECT_EQ(TextCase::ToTitleCase("hello wide world"), "Hello Wide World");
    // An apostrophe stays inside its word, while a hyphen starts a new one. A leading digit takes
    // the word's first place, so "1st" keeps its small s.
    EXPECT_EQ(TextCase::ToTitleCase("don't stop-me now, 1st été"), "Don't Stop-Me Now, 1st Été");
    EXPECT_EQ(TextCase::ToTitleCase("  two  spaces"), "  Two  Spaces");
    // Bytes that are not UTF-8 pass through.
    EXPECT_EQ(TextCase::ToLower(std::string("A\xFF" "B")), std::string("a\xFF" "b"));
    // An overlong 'a' (C1 A1) is not a letter to map: it passes through too.
    EXPECT_EQ(TextCase::ToUpper("x\xC1\xA1y"), "X\xC1\xA1Y");
    // The bad bytes count as part of the word, so b is not its first letter and stays small. The
    // literal is split because b and c are hex digits and would extend the escape.
    EXPECT_EQ(TextCase::ToTitleCase("\xC1\xA1" "bc"), "\xC1\xA1" "bc");
}
