/*
 * Runs OutsideJson over small tables of good and bad texts to pin down its rules on nesting depth,
 * UTF-8 and error messages, and what its writer does with broken bytes. TryParse reports failure
 * through an empty result and an error string, while Parse throws OutsideJsonError for the same
 * text. The checks match parts of the error wording, so changing a message means changing the
 * tests.
 */
#include "platform/engine/OutsideJson.h"

#include <gtest/gtest.h>

#include <string>

using engine::OutsideJson;
using engine::OutsideJsonError;

namespace {

// Nested(2) gives "[[1]]": the inner text adds no level, so the argument is exactly the depth
// being tested.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

TEST(OutsideJson, NestingIsRefusedPastTheFixedDepthBeforeParsing) {
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"at the limit", Nested(OutsideJson::MaxDepth), true},
        {"one past the limit", Nested(OutsideJson::MaxDepth + 1), false},
        {"a hundred thousand arrays", Nested(100000), false},
        {"objects count as arrays do", std::string(300, '{').append(300, '}'), false},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
        {"an escaped quote does not end the string", R"(["\"[[[[", 1])", true},
    };
    // The 300 braces are not valid JSON at any depth, since an object needs a key. Getting the
    // depth message for them shows that levels are counted before the parser sees the text.
    for (const auto& c : cases) {
        std::string error;
        const auto document = OutsideJson::TryParse(c.text, &error);
        EXPECT_EQ(document.has_value(), c.accepted) << c.name << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("deeper than 256 levels"), std::string::npos) << c.name << ": " << error;
            EXPECT_THROW(OutsideJson::Parse(c.text), OutsideJsonError) << c.name;
        }
    }
}

TEST(OutsideJson, TextThatIsNotUtf8IsRefusedWithTheByteItBreaksAt) {
    struct Case {
        std::string name;
        std::string text;
        std::size_t at;  // npos: valid
    };
    const std::size_t valid = std::string::npos;
    // The offset names the first byte of the bad sequence, not the byte that spoils it. In "past
    // U+10FFFF" the lead byte F4 stands at 2 and is expected there, although only the 90 at 3
    // makes it too large.
    const Case cases[] = {
        {"a stray byte in a string", "[\"BAD-\xFF-TOKEN\"]", 6},
        {"an overlong slash", "[\"\xC0\xAF\"]", 2},
        {"an overlong three-byte form", "[\"\xE0\x80\xAF\"]", 2},
        {"a surrogate", "[\"\xED\xA0\x80\"]", 2},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]", 2},
        {"a cut sequence at the end", "\"\xE2\x82", 1},
        {"a byte outside strings", "[1,\x80]", 3},
        {"two, three and four bytes", "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]", valid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutsideJson::FirstInvalidUtf8(c.text).value_or(valid), c.at) << c.name;
        std::string error;
        const bool accepted = OutsideJson::TryParse(c.text, &error).has_value();
        if (c.at == valid) {
            EXPECT_TRUE(accepted) << c.name << ": " << error;
        } else {
            EXPECT_FALSE(accepted) << c.name;
            EXPECT_EQ(error, "the text is not UTF-8 (byte " + std::to_string(c.at) + ")") << c.name;
        }
    }
}

TEST(OutsideJson, ErrorsQuoteAShortExcerptNeverTheDocument) {
    const std::string longToken = "[\"" + std::string(100000, 'x');  // never closed
    const std::string notJson = "{" + std::string(100000, 'y') + "}";
    // Three ways to fail: an unclosed string, an object without a key, and 5000 levels of nesting.
    for (const std::string& text : {longToken, notJson, Nested(5000, std::string(50000, '1'))}) {
        std::string error;
        EXPECT_FALSE(OutsideJson::TryParse(text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    }
    std::string error;
    EXPECT_FALSE(OutsideJson::TryParse("{\"a\": tru}", &error));
    EXPECT_NE(error.find("not valid JSON (byte"), std::string::npos) << error;
}

TEST(OutsideJson, DumpNeverThrowsOnBytesThatAreNotUtf8) {
    nlohmann::json document = {{"token", "BAD-\xFF-TOKEN"}, {"list", {"\xC0", "ok"}}};
    std::string text;
    // The library's own dump throws on invalid UTF-8 by default; here each bad byte becomes
    // U+FFFD, written EF BF BD. "list" comes first because nlohmann::json sorts object keys.
    ASSERT_NO_THROW(text = OutsideJson::Dump(document));
    EXPECT_EQ(text, "{\"list\":[\"\xEF\xBF\xBD\",\"ok\"],\"token\":\"BAD-\xEF\xBF\xBD-TOKEN\"}");
    EXPECT_TRUE(OutsideJson::IsUtf8(OutsideJson::Dump(document, 2)));
    EXPECT_EQ(OutsideJson::Parse(text)["token"], "BAD-\xEF\xBF\xBD-TOKEN");
}

TEST(OutsideJson, ExcerptIsShortAndPrintable) {
    EXPECT_EQ(OutsideJson::Excerpt("a\nb\xFF"), "a?b?");
    EXPECT_EQ(OutsideJson::Excerpt(std::string(1000, 'z')), std::string(OutsideJson::MaxExcerpt, 'z') + "...");
}
