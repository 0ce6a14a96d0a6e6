// Parsing JSON into the data tree and writing it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "foundation/tree/DataTree.h"

using namespace Zintar::Data;

namespace {

// Throws for a missing node as well as for one of another kind, so a wrong parse ends the test
// with an exception instead of a null dereference.
const DataPrimitve& Prim(const DataElementPtr& node) {
    const auto* p = node ? node->AsPrimitive() : nullptr;
    if (p == nullptr) throw std::runtime_error("not a primitive");
    return *p;
}

// Goes through Save because ToString of a freshly parsed tree may return its source text. Save
// shows what the writer itself produces.
std::string Written(const DataElementPtr& node) {
    std::ostringstream out;
    node->Save(&out);
    return out.str();
}

// The streambuf overload is the byte form, which also writes values that the text form refuses,
// such as a Guid.
std::string WrittenBytes(const DataElementPtr& node) {
    std::stringbuf buffer;
    node->Save(&buffer);
    return buffer.str();
}

}  // namespace

// ---- number typing: which held type the reader gives each number text ----

struct NumberCase {
    const char* text;
    // The name HeldTypeName gives for the C++ type inside the primitive, which DataType::Number
    // alone does not reveal.
    const char* heldType;
    const char* written;  // the text form of the parsed value
};

class ParsedNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParsedNumber, IsTypedAndWrittenAsExpected) {
    const NumberCase& c = GetParam();
    DataElementPtr node = DataElement::Parse(c.text);
    // Parse returns null for a text without a value, so the node is checked before it is used.
    ASSERT_TRUE(node);
    EXPECT_EQ(node->DataType(), DataType::Number);
    EXPECT_STREQ(HeldTypeName(Prim(node).Value()), c.heldType);
    EXPECT_EQ(Written(node), c.written);
}

// A number without point or exponent takes the first type that holds it: Int64, then UInt64, then
// Decimal. One past the Int64 maximum becomes UInt64, while one below the minimum goes straight to
// Decimal. A point or exponent gives Double, even for 5.0, which is then written as 5 and would
// read back as Int64. Too small a Double, as 1e-400, becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParsedNumber,
    ::testing::Values(NumberCase{"5", "Int64", "5"}, NumberCase{"-5", "Int64", "-5"}, NumberCase{"0", "Int64", "0"},
                      NumberCase{"-0", "Int64", "0"}, NumberCase{"5.0", "Double", "5"},
                      NumberCase{"9223372036854775807", "Int64", "9223372036854775807"},
                      NumberCase{"-9223372036854775808", "Int64", "-9223372036854775808"},
                      NumberCase{"9223372036854775808", "UInt64", "9223372036854775808"},
                      NumberCase{"18446744073709551615", "UInt64", "18446744073709551615"},
                      NumberCase{"18446744073709551616", "Decimal", "18446744073709551616"},
                      NumberCase{"-9223372036854775809", "Decimal", "-9223372036854775809"},
                      NumberCase{"79228162514264337593543950335", "Decimal", "79228162514264337593543950335"},
                      NumberCase{"0.1", "Double", "0.1"}, NumberCase{"2.5", "Double", "2.5"},
                      NumberCase{"1E+20", "Double", "1E+20"}, NumberCase{"1e20", "Double", "1E+20"},
                      NumberCase{"1.5e-5", "Double", "1.5E-05"}, NumberCase{"0.0001", "Double", "0.0001"},
                      NumberCase{"123456789012345.0", "Double", "123456789012345"},
                      NumberCase{"1234567890123456.0", "Double", "1234567890123456"}, NumberCase{"1.5e16", "Double", "1.5E+16"},
                      NumberCase{"0.30000000000000004", "Double", "0.30000000000000004"},
                      NumberCase{"1e-400", "Double", "0"}, NumberCase{"-2.5E+2", "Double", "-250"},
                      NumberCase{"1.7976931348623157e308", "Double", "1.7976931348623157E+308"}),
    [](const auto& info) { return ::Zintar::testing::CaseName(info.param.text); });

TEST(ParseNumbers, UnreadableNumbersFailWithTheNumberMessage) {
    // Overflow is an error, although underflow is not. The 29-digit number is one above the
    // largest Decimal, listed as valid above. A text such as 1-2 is taken as one number and
    // refused whole, not split in two.
    for (const char* text : {"1e400", "-1e400", "79228162514264337593543950336", "01", "1.", "-", "1e", "1.2.3", "--1",
                             "1e+", "1-2"}) {
        SCOPED_TRACE(text);
        try {
            // The brackets show where the number ends: the message has to quote the text without
            // the closing one.
            DataElement::Parse(std::string("[") + text + "]");
            // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the
            // test.
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Failed to parse number '") + text + "'");
        }
    }
}

// ---- structure ----

TEST(Parse, NullItemsOfAnArrayAreDropped) {
    // Dropping a null moves later items up: 2 stands at index 2 in the text but at index 1 in the
    // tree. Nulls put into an array by code are kept, as NullsAreWrittenAsJsonNull shows.
    auto node = DataElement::Parse("[1, null, 2]");
    ASSERT_EQ(node->Count(), 2);
    EXPECT_EQ(node->Get(0)->To<std::int64_t>(), 1);
    EXPECT_EQ(node->Get(1)->To<std::int64_t>(), 2);
    EXPECT_EQ(DataElement::Parse("[null]")->Count(), 0);
    EXPECT_EQ(DataElement::Parse("[]")->Count(), 0);
}

TEST(Parse, NullMemberIsPresentAsNoElementAndWrittenAsNull) {
    auto node = DataElement::Parse(R"({"k": null, "a": 1})");
    EXPECT_TRUE(node->ContainsKey("k"));
    // Get gives a null pointer for a null member, so ContainsKey is what confirms that the key is
    // there.
    EXPECT_EQ(node->Get("k"), nullptr);
    EXPECT_EQ(DataElement::Convert<std::string>(node->Get("k")), "");
    // Changing the root makes ToString write the tree anew, so the null seen below comes from the
    // writer and not from the kept source text.
    node->AsObject()->Add("b", true);
    EXPECT_EQ(node->ToString(), R"({"k": null, "a": 1, "b": true})");
}

TEST(Parse, RepeatedMemberKeepsTheLastValueInTheFirstPlace) {
    auto node = DataElement::Parse(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(node->Count(), 2);
    EXPECT_EQ(node->GetInt("a"), 3);
    // ToString would still return the source with both a members, so the result is checked through
    // Save.
    EXPECT_EQ(Written(node), R"({"a": 3, "b": 2})");
}

TEST(Parse, TextsWithoutAValueGiveNoElement) {
    // An empty text, a lone comment and a top-level null are not errors. They share one result, so
    // callers must check the pointer before using it.
    for (const char* text : {"", "   ", "null", " null ", "// nothing\n", "/* nothing */"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DataElement::Parse(text), nullptr);
    }
}

TEST(Parse, ALeadingByteOrderMarkIsSkipped) {
    EXPECT_EQ(DataElement::Parse("\xEF\xBB\xBF{\"a\": 1}")->GetInt("a"), 1);
    EXPECT_EQ(DataElement::Parse("\xEF\xBB\xBF"), nullptr);
    // The literal is split because a hex escape takes in as many hex digits as follow: \xBF1 would
    // be read as a single escape.
    EXPECT_THROW(DataElement::Parse("[\xEF\xBB\xBF" "1]"), ParseError) << "only at the start";
}

TEST(Parse, ScalarsAtTheTop) {
    EXPECT_EQ(DataElement::Parse("true")->DataType(), DataType::Boolean);
    EXPECT_EQ(DataElement::Parse("false")->To<bool>(), false);
    // A string at the top gives its bare value, without the quotes of the source.
    EXPECT_EQ(DataElement::Parse("\"x\"")->ToString(), "x");
    EXPECT_EQ(DataElement::Parse("'x'")->ToString(), "x");
}

TEST(Parse, FreshlyParsedTextIsKeptUntilTheRootChanges) {
    const std::string source = "{ \"b\" :1,\n  \"a\": [ 1,2 ] }  ";
    auto node = DataElement::Parse(source);
    EXPECT_EQ(node->ToString(), source);
    // Adding to the root discards the kept text. The new text has the writer's own spacing but
    // still lists b before a, so members keep their insertion order.
    node->AsObject()->Add("c", "x");
    EXPECT_EQ(node->ToString(), R"({"b": 1, "a": [1, 2], "c": "x"})");
}

TEST(Parse, CommentsAndSingleQuotesAreAccepted) {
    // Either quote may delimit a string, and the other kind then needs no escape inside it. The
    // last member holds an escaped single quote, which standard JSON does not allow.
    auto node = DataElement::Parse("// leading\n{ /* a */ 'a' : 'x' , \"b\": 'say \"hi\"', 'c': '\\'' } // trailing");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetString("a"), "x");
    EXPECT_EQ(node->GetString("b"), "say \"hi\"");
    EXPECT_EQ(node->GetString("c"), "'");
}

TEST(Parse, EscapesAreDecoded) {
    auto node = DataElement::Parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "\u0000"])");
    EXPECT_EQ(node->GetString(0), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(node->GetString(1), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(node->GetString(2), "\xF0\x9F\x98\x80");
    EXPECT_EQ(node->GetString(3), std::string(1, '\0'));
}

// ---- malformed text: a clear ParseError with a position, never a crash ----

struct MalformedCase {
    const char* text;
    // Matched as a part of the message, so the rest of the wording can change without breaking the
    // case.
    const char* messagePart;
    // Line and column count from 1. They are checked through the accessors and not through the
    // message.
    int line;
    int column;
};

class MalformedText : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedText, FailsWithAPositionedError) {
    const MalformedCase& c = GetParam();
    try {
        DataElement::Parse(c.text);
        FAIL() << "parsed: " << c.text;
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_EQ(e.Column(), c.column) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedText,
    ::testing::Values(MalformedCase{"{", "ends inside an object", 1, 2}, MalformedCase{"[1, 2", "ends inside an array", 1, 6},
                      MalformedCase{"{\"a\" 1}", "expected ':'", 1, 6},
                      MalformedCase{"{\"a\": 1,}", "expected a property name", 1, 9},
                      MalformedCase{"[1,]", "expected a value", 1, 4}, MalformedCase{"[1 2]", "expected ','", 1, 4},
                      MalformedCase{"{a: 1}", "expected a property name", 1, 2},
                      MalformedCase{"\"abc", "unterminated string", 1, 1},
                      MalformedCase{"\"\\x\"", "invalid escape", 1, 2},
                      MalformedCase{"\"\\u12\"", "\\u escape", 1, 2},
                      MalformedCase{"\"\\ud83d\"", "unpaired surrogate", 1, 2},
                      MalformedCase{"[tru]", "unexpected word 'tru'", 1, 2},
                      MalformedCase{"[nullx]", "unexpected word 'nullx'", 1, 2},
                      MalformedCase{"{} {}", "after the end of the value", 1, 4},
                      MalformedCase{"1 2", "after the end of the value", 1, 3},
                      MalformedCase{"]", "expected a value", 1, 1}, MalformedCase{"@", "unexpected character '@'", 1, 1},
                      MalformedCase{"[.5]", "unexpected character '.'", 1, 2},
                      MalformedCase{"[+1]", "unexpected character '+'", 1, 2},
                      MalformedCase{"/* open", "unterminated comment", 1, 1},
                      MalformedCase{"{\n  \"a\": [\n    1,\n    ?\n  ]\n}", "unexpected character '?'", 4, 5},
                      MalformedCase{"[\n1e999]", "Failed to parse number '1e999'", 2, 1}),
    [](const auto& info) {
        // Test names within a suite must be unique, and some message parts occur more than once,
        // so the index goes in front.
        return ::Zintar::testing::CaseName(std::to_string(info.index) + "_" + info.param.messagePart);
    });

TEST(Parse, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const int limit = DataElement::MaxDepth;
    // Exactly the limit in nested arrays is still accepted; the extra pair of brackets further
    // down makes it one too many.
    std::string ok = std::string(static_cast<std::size_t>(limit), '[') + std::string(static_cast<std::size_t>(limit), ']');
    EXPECT_NO_THROW(DataElement::Parse(ok));

    for (char open : {'[', '{'}) {
        std::string hostile;
        // A million unclosed levels would overflow the stack of a parser that recursed without a
        // limit. Both kinds of bracket are tried because arrays and objects each add depth.
        for (int i = 0; i < 1'000'000; ++i) hostile += open == '[' ? "[" : "{\"a\":";
        try {
            DataElement::Parse(hostile);
            FAIL();
        } catch (const ParseError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 512 levels"), std::string::npos) << e.what();
        }
    }
    std::string oneTooDeep = "[" + ok + "]";
    EXPECT_THROW(DataElement::Parse(oneTooDeep), ParseError);
}

TEST(Parse, ArbitraryBytesNeverCrash) {
    // Deterministic garbage built from JSON's own characters: each text parses or throws ParseError.
    const std::string alphabet = "{}[]\":,'\\/*-+.eE0123456789truefalsnl \n\tx\x01\xff";
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so the empty text is a possible input too.
        int length = static_cast<int>(seed % 40);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of this kind of generator repeat after
            // short periods.
            text.push_back(alphabet[(seed >> 16) % alphabet.size()]);
        }
        // Advances the seed once more per round. Without this, a round of length 0 would leave the
        // seed unchanged and the remaining rounds would repeat it.
        seed = seed * 1103515245u + 12345u;
        try {
            auto node = DataElement::Parse(text);
            // Some texts hold no value, such as blanks or a lone comment, and give a null node.
            if (node) (void)node->ToString();
        } catch (const ParseError&) {
        }
    }
}

// ---- writing ----

TEST(Write, CompactFormOfObjectsAndArrays) {
    // A tree built in code has no source text to return, so here ToString and both Save forms must
    // agree.
    auto object = DataObject::Create({{"a", "x"}, {"n", DataArray::Create({1, 2.5})}});
    EXPECT_EQ(object->ToString(), R"({"a": "x", "n": [1, 2.5]})");
    EXPECT_EQ(Written(object), R"({"a": "x", "n": [1, 2.5]})");
    EXPECT_EQ(WrittenBytes(object), R"({"a": "x", "n": [1, 2.5]})");
    EXPECT_EQ(DataObject::Create()->ToString(), "{}");
    EXPECT_EQ(DataArray::Create()->ToString(), "[]");
}

TEST(Write, OnlyQuotesAndBackslashesAreEscaped) {
    auto object = DataObject::Create({{"say \"x\"", "line\nbreak \\ \t\x01 \xC3\xA9"}});
    // Line break, tab and control byte are written raw, where standard JSON asks for escapes. The
    // parser accepts raw ones, so such strings still make the round trip.
    EXPECT_EQ(object->ToString(), "{\"say \\\"x\\\"\": \"line\nbreak \\\\ \t\x01 \xC3\xA9\"}");
    EXPECT_EQ(DataElement::EscapeString("plain"), "plain");
    EXPECT_EQ(DataElement::EscapeString(R"(a"b\c)"), R"(a\"b\\c)");
}

struct FloatCase {
    double value;
    const char* written;
};

class WrittenDouble : public ::testing::TestWithParam<FloatCase> {};

TEST_P(WrittenDouble, UsesTheExactForm) {
    // The array shows the value as it stands inside a document, including the quotes put around
    // NaN and the infinities.
    auto node = DataArray::Create({GetParam().value});
    EXPECT_EQ(node->ToString(), std::string("[") + GetParam().written + "]");
}

// Fifteen digits are used when they read back to the same double, otherwise seventeen: 0.1 stays
// short, while 0.1 + 0.2 needs the long form. With fifteen digits the exponent form begins at
// 1e15, so 1e14 is still written out. NaN and the infinities have no JSON number form and become
// strings.
INSTANTIATE_TEST_SUITE_P(
    Doubles, WrittenDouble,
    ::testing::Values(FloatCase{1.0, "1"}, FloatCase{0.1, "0.1"}, FloatCase{1e20, "1E+20"}, FloatCase{1.5e-5, "1.5E-05"},
                      FloatCase{-0.0001, "-0.0001"}, FloatCase{123456.789, "123456.789"},
                      FloatCase{1e15, "1E+15"}, FloatCase{1e14, "100000000000000"},
                      FloatCase{0.1 + 0.2, "0.30000000000000004"}, FloatCase{5e-324, "4.94065645841247E-324"},
                      FloatCase{std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
                      FloatCase{std::numeric_limits<double>::infinity(), "\"Infinity\""},
                      FloatCase{-std::numeric_limits<double>::infinity(), "\"-Infinity\""}),
    [](const auto& info) { return ::Zintar::testing::CaseName(info.param.written); });

TEST(Write, NumberFormsOfOtherHeldTypes) {
    // Floats are written at their own precision, so 0.1f gives 0.1 and not the digits of its
    // double value. 16777217 is 2^24 + 1, which a float cannot hold, so it is already 16777216
    // before it is written. A Decimal keeps its trailing zero.
    auto node = DataArray::Create({0.1f, 16777217.0f, std::int8_t{-8}, std::uint8_t{200}, std::uint64_t{18446744073709551615u},
                                   Decimal::Parse("1.50"), Decimal::Parse("-0.05"), 3.4028235e38f});
    EXPECT_EQ(node->ToString(), "[0.1, 16777216, -8, 200, 18446744073709551615, 1.50, -0.05, 3.40282347E+38]");
}

TEST(Write, NonTextStringValuesFailInTheTextFormAndAreWrittenInTheByteForm) {
    // These primitives hold values other than text but are written as JSON strings. The Guid comes
    // first, so it is the type named in the error.
    auto node = DataArray::Create({DataElement::ToDataPrimitive(Guid::Empty()), DataElement::ToDataPrimitive(u'\u00e9'),
                                   DataElement::ToDataPrimitive(DataElement::ErrorUri()),
                                   DataElement::ToDataPrimitive(TimeSpan::FromSeconds(-90)),
                                   DataElement::ToDataPrimitive(DateTime(2015, 1, 2, 3, 4, 5))});
    try {
        node->ToString();
        FAIL();
    } catch (const NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "GetFormattedString from value type Guid");
    }
    std::ostringstream out;
    EXPECT_THROW(node->Save(&out), NotImplementedError);
    // The whole text is formed before any of it reaches the stream, so a failure on a later item
    // would leave no half-written output either.
    EXPECT_EQ(out.str(), "") << "nothing is written partly";
    // The byte form has a text for each of these: -90 seconds becomes -00:01:30, and the date puts
    // the month first, so 01/02 is 2 January.
    EXPECT_EQ(WrittenBytes(node), "[\"00000000-0000-0000-0000-000000000000\", \"\xC3\xA9\", \"http://0.0.0.0/\", "
                                  "\"-00:01:30\", \"01/02/2015 03:04:05\"]");
}

TEST(Write, GetFormattedStringOfOtherKindsIsAnInvalidOperation) {
    // A boolean or null primitive is the wrong kind for this call and gives InvalidOperationError.
    // NotImplementedError is kept for string-kind values that have no text form here.
    EXPECT_THROW(DataPrimitve(true).GetFormattedString(), InvalidOperationError);
    EXPECT_THROW(DataPrimitve().GetFormattedString(), InvalidOperationError);
    EXPECT_EQ(DataPrimitve("x").GetFormattedString(), "x");
}

TEST(Write, NullsAreWrittenAsJsonNull) {
    // Three ways to hold no value are mixed: the shared Null element, a default primitive and a
    // null pointer. Each keeps its place and is written as null, yet parsing the result would give
    // an empty array, because the reader drops null items.
    auto node = DataArray::Create({DataElement::Null(), std::make_shared<DataPrimitve>()});
    node->Insert(1, nullptr);
    EXPECT_EQ(node->ToString(), "[null, null, null]");
    EXPECT_EQ(WrittenBytes(node), "[null, null, null]");
}

TEST(Write, MissingWriterOrStreamIsAnArgumentError) {
    auto node = DataArray::Create({1});
    try {
        // The cast picks the overload, since a bare nullptr would fit both pointer types. The
        // reported parameter name tells which of the two was called.
        node->Save(static_cast<std::ostream*>(nullptr));
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "textWriter");
    }
    try {
        node->Save(static_cast<std::streambuf*>(nullptr));
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "stream");
    }
}

TEST(Write, TreesDeeperThanTheLimitAreRefused) {
    auto root = DataArray::Create();
    auto current = root;
    // The root counts as level 1, so starting at 1 gives exactly MaxDepth nested arrays. These can
    // still be written, and the one added afterwards is refused.
    for (int i = 1; i < DataElement::MaxDepth; ++i) {
        auto next = DataArray::Create();
        current->Add(next);
        current = next;
    }
    EXPECT_NO_THROW(root->ToString());
    current->Add(DataArray::Create());
    EXPECT_THROW(root->ToString(), DepthError);
}

// ---- round trips: write, parse, write again gives the same text and values ----

TEST(RoundTrip, WrittenTextParsesBackToTheSameTree) {
    // These texts are already in the writer's own form, with its spacing, number style and raw
    // control characters, so the first write must reproduce them exactly.
    const char* texts[] = {
        R"({"a": "x", "n": [1, 2.5]})",
        R"({"nested": {"deep": [[], {}, [true, false]], "s": "quote \" and \\"}, "num": -12})",
        R"([0.30000000000000004, 1E+20, 1.5E-05, 9223372036854775807, 18446744073709551615, 79228162514264337593543950335])",
        "[\"raw\nline\", \"tab\t\", \"\xC3\xA9\xF0\x9F\x98\x80\"]",
        R"({"k": null, "e": ""})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto first = DataElement::Parse(text);
        // ToString would return the kept source and pass without the writer having run.
        std::string written = Written(first);
        EXPECT_EQ(written, text);
        auto second = DataElement::Parse(written);
        EXPECT_EQ(Written(second), written);
    }
}

TEST(RoundTrip, DoublesSurviveTheTextForm) {
    // The three shifts and xors below step a generator that would stay at 0 forever, so the start
    // value must not be 0.
    std::uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 2000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value;
        // Copying raw bits reaches very large, very small and subnormal values, which random
        // decimal numbers would hardly hit.
        std::memcpy(&value, &bits, sizeof value);
        // NaN and the infinities are written as strings, and NaN does not equal itself, so they
        // have no place in this comparison.
        if (!std::isfinite(value)) continue;
        auto node = DataArray::Create({value});
        auto back = DataElement::Parse(node->ToString());
        ASSERT_EQ(back->Count(), 1);
        // Compared exactly, without a tolerance, because the written digits must identify the same
        // double. Conversion is needed since a whole value can come back as an integer type.
        EXPECT_EQ(back->Get(0)->To<double>(), value) << node->ToString();
    }
}
