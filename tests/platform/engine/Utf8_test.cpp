/*
 * Checks UTF-8 decoding and encoding against tables of byte strings and expected code points.
 * Decode splits the text into units that carry their bytes, a value and a validity flag; Units
 * reduces them to a plain list that can be compared. Valid input must also encode back to the same
 * bytes, and for malformed input the units must still add up to the whole text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Utf8.h"

namespace Utf8 = engine::Utf8;

namespace {

// Lies above the last code point, 0x10FFFF, so it cannot be mistaken for a decoded value.
constexpr char32_t Bad = 0xFFFFFFFF;  // an invalid unit in an expectation

struct Case {
    const char* what;
    // A std::string, not a char pointer, so that the NUL case can hold a zero byte by giving its
    // length.
    std::string bytes;
    std::vector<char32_t> expected;  // one entry per decoded unit
};

std::vector<char32_t> Units(std::string_view text) {
    std::vector<char32_t> out;
    for (const Utf8::CodePoint& cp : Utf8::Decode(text)) out.push_back(cp.valid ? cp.value : Bad);
    return out;
}

}  // namespace

TEST(Utf8, DecodesEveryFormAtTheEdgesOfItsRange) {
    // The rows sit on both sides of each change in length: 0x7F is the last one-byte value and C2
    // 80, (2 << 6) | 0, gives 0x80, the first that needs two.
    const std::vector<Case> cases{
        {"ASCII", "a\x7F", {U'a', 0x7F}},
        {"least two-byte", "\xC2\x80", {0x80}},
        {"most two-byte", "\xDF\xBF", {0x7FF}},
        {"least three-byte", "\xE0\xA0\x80", {0x800}},
        {"below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"above the surrogates", "\xEE\x80\x80", {0xE000}},
        {"most three-byte", "\xEF\xBF\xBF", {0xFFFF}},
        {"least four-byte", "\xF0\x90\x80\x80", {0x10000}},
        {"most code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"NUL", std::string("\0", 1), {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(c.bytes), c.expected) << c.what;
        std::string encoded;
        // Encoding the expected values, not the decoded ones, tests Append apart from Decode.
        for (char32_t value : c.expected) Utf8::Append(value, encoded);
        EXPECT_EQ(encoded, c.bytes) << c.what;
    }
}

// Each invalid sequence is refused byte by byte: its lead is one invalid unit,
// and what follows is read afresh (continuation bytes alone are invalid too).
TEST(Utf8, RefusesOverlongSurrogateOutOfRangeAndBrokenSequences) {
    // In the row broken by ASCII, E2 calls for two continuation bytes but meets '(', so E2 alone
    // is invalid, '(' is kept and A1 is left stray. In the last row C0 does not swallow C3 A9,
    // which still decodes to 0xE9.
    const std::vector<Case> cases{
        {"overlong NUL", "\xC0\x80", {Bad, Bad}},
        {"overlong two-byte DEL", "\xC1\xBF", {Bad, Bad}},
        {"overlong three-byte slash", "\xE0\x80\xAF", {Bad, Bad, Bad}},
        {"overlong three-byte U+07FF", "\xE0\x9F\xBF", {Bad, Bad, Bad}},
        {"overlong four-byte slash", "\xF0\x80\x80\xAF", {Bad, Bad, Bad, Bad}},
        {"overlong four-byte U+FFFF", "\xF0\x8F\xBF\xBF", {Bad, Bad, Bad, Bad}},
        {"high surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
        {"low surrogate", "\xED\xBF\xBF", {Bad, Bad, Bad}},
        {"U+110000", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
        {"lead F5", "\xF5\x80\x80\x80", {Bad, Bad, Bad, Bad}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {Bad, Bad, Bad, Bad, Bad}},
        {"FE and FF", "\xFE\xFF", {Bad, Bad}},
        {"stray continuation", "a\x80" "b", {U'a', Bad, U'b'}},
        {"truncated at the end", "\xE2\x82", {Bad, Bad}},
        {"broken by ASCII", "\xE2(\xA1", {Bad, U'(', Bad}},
        {"valid after invalid", "\xC0\xC3\xA9", {Bad, 0xE9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(c.bytes), c.expected) << c.what;
        // The units cover the input exactly, each invalid one a single byte.
        std::string joined;
        // Joining the units shows that no byte is lost or read twice, so a caller can copy invalid
        // input through unchanged.
        for (const Utf8::CodePoint& cp : Utf8::Decode(c.bytes)) {
            if (!cp.valid) { EXPECT_EQ(cp.bytes.size(), 1u) << c.what; }
            joined += cp.bytes;
        }
        EXPECT_EQ(joined, c.bytes) << c.what;
    }
}
