/*
 * Compares the whole string returned by SecretScrubber::Scrub with the expected text. Two kinds of
 * replacement are covered: the value that follows a secret name such as token, and email
 * addresses. Later tests feed texts of about a megabyte and scrub results a second time, since
 * output that already holds *** must stay as it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/logging/SecretScrubber.h"

using Zintar::SecretScrubber;

namespace {

struct Case {
    const char* in;
    const char* out;
};

// Quotes around a value stay and the content becomes ***. A bare number becomes a bare ***, while
// an object collapses to one quoted "***", even with a ] inside a string of its array. Unquoted
// values end at &, ; or a space.
TEST(SecretScrubber, MasksTheValueOfEverySecretNameInAnyForm) {
    const Case cases[] = {
        {R"({"token":"abc","a":{"pushToken":"x"}})", R"({"token":"***","a":{"pushToken":"***"}})"},
        {R"({"token":"a\"b\\","n":1})", R"({"token":"***","n":1})"},
        {R"(not json "token": "abc", more)", R"(not json "token": "***", more)"},
        {R"({"data":"{\"token\":\"abc\"}"})", R"({"data":"{\"token\":\"***\"}"})"},
        {R"({"token":123,"n":1})", R"({"token":***,"n":1})"},
        {R"({"token":{"v":"abc","w":[1,"]"]},"n":1})", R"({"token":"***","n":1})"},
        {"GET /a?token=sekret&x=1", "GET /a?token=***&x=1"},
        {"X-Auth-Token: abc def", "X-Auth-Token: *** def"},
        {"ACCESS_TOKEN = abc;rest", "ACCESS_TOKEN = ***;rest"},
        {"token=\n  abc", "token=\n  ***"},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretScrubber::Scrub(c.in), c.out) << c.in;
    // A NUL is a byte like any other: it neither ends the text nor a value.
    const std::string withNul("a\0token=\0b", 10);
    EXPECT_EQ(SecretScrubber::Scrub(withNul), std::string("a\0token=***", 11));
}

// The mask supplies the missing closing quote in the form of the opening one: plain at the top
// level, \" inside an escaped document.
TEST(SecretScrubber, UnclosedValuesAreMaskedToTheEnd) {
    const Case cases[] = {
        {R"({"token":"abc)", R"({"token":"***")"},
        {R"({"data":"{\"token\":\"abc)", R"({"data":"{\"token\":\"***\")"},
        {R"({"token":{"v":"abc)", R"({"token":"***")"},
        {R"({"token":"abc\)", R"({"token":"***")"},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretScrubber::Scrub(c.in), c.out) << c.in;
}

// Longer words such as tokens or tokenish do not count as token, and token=&x=1 has an empty
// value, so there is nothing to mask.
TEST(SecretScrubber, KeepsTextWithoutSecretsByteForByte) {
    const char* kept[] = {
        "",
        "plain",
        R"({"tokens":1,"tokenish":"a"})",
        "the token expired.",
        "token",
        "token=&x=1",
        "mytokens=abc",
        "x@y.z",
        "a@@b.com",
        "@example.org",
        "\xff\xfe token \x00 not text",
    };
    for (const char* text : kept) EXPECT_EQ(SecretScrubber::Scrub(text), text) << text;
}

TEST(SecretScrubber, MasksEmailAddresses) {
    const Case cases[] = {
        {"reply for ann@example.org.", "reply for ***."},
        {"<ann.b+c@mail.example.co.uk>", "<***>"},
        {"a@b.com9x", "***9x"},
        {"ab@c.de-token=x", "***-token=***"},
        {"one@a.io two@b.io", "*** ***"},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretScrubber::Scrub(c.in), c.out) << c.in;
}

// The shapes that sent a backtracking expression past the stack: long quoted
// tails of escapes, unclosed values, and many almost-matches in a row.
TEST(SecretScrubber, HugeHostileTextsAreScrubbedInOnePass) {
    const std::size_t n = 1 << 20;
    std::string escapes = R"({"token":")";
    while (escapes.size() < n) escapes += "\\\"";
    EXPECT_EQ(SecretScrubber::Scrub(escapes), R"({"token":"***")");

    std::string unclosed = R"({"token":")" + std::string(n, 'a');
    EXPECT_EQ(SecretScrubber::Scrub(unclosed), R"({"token":"***")");

    std::string names;
    while (names.size() < n) names += "token token:";
    const std::string scrubbed = SecretScrubber::Scrub(names);
    // Each repeat is 12 characters, and the token after a colon shrinks from 5 to 3. The last
    // colon has no value, so 87382 repeats lose 87381 * 2 = 174762 characters.
    EXPECT_EQ(scrubbed.size(), names.size() - (names.size() / 12 - 1) * 2);
    EXPECT_EQ(scrubbed.substr(0, 24), "token token:*** token:**");

    std::string ats;
    while (ats.size() < n) ats += "a@b";
    EXPECT_EQ(SecretScrubber::Scrub(ats), ats);

    std::string brackets = R"({"token":)" + std::string(n, '[');
    EXPECT_EQ(SecretScrubber::Scrub(brackets), R"({"token":"***")");
}

TEST(SecretScrubber, ScrubbingTwiceChangesNothingMore) {
    const char* texts[] = {
        R"({"token":"abc","mail":"ann@example.org"})",
        R"({"token":"abc)",
        "ab@c.de-token=x",
        "token=a token=b",
        "token :{\"v\":1]{x",
    };
    for (const char* text : texts) {
        const std::string once = SecretScrubber::Scrub(text);
        EXPECT_EQ(SecretScrubber::Scrub(once), once) << text;
    }
}

}  // namespace
