// The data tree's nodes: lookups, conversions, changes, merging and the text cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "foundation/tree/DataTree.h"

using namespace Zintar::Data;

namespace {

// Builds a primitive straight from a HeldValue, so the argument's own type picks what is stored:
// std::int64_t{1} is held as a 64-bit integer, std::string("42") as text. A call makes a new node,
// so two calls with equal values give nodes that differ by identity.
DataElementPtr P(const HeldValue& value) { return std::make_shared<DataPrimitve>(value); }

}  // namespace

// ---- the null element and chained lookups ----

TEST(NullElement, MissingKeysChainToTheSharedNullElement) {
    auto root = DataElement::Parse(R"({"a": {"b": 1}, "list": [1]})");
    // A lookup that misses hands back a reference to a real node, which is why a further key or
    // index can follow without a check in between.
    const DataElement& missing = (*root)["nope"]["deeper"][3];
    EXPECT_TRUE(missing.IsNull());
    // Comparing addresses shows that the chain ends at the one shared instance and not at some
    // other node that merely looks empty.
    EXPECT_EQ(&missing, DataElement::Null().get());
    EXPECT_EQ(missing.ToString(), "");
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(missing.begin(), missing.end());
    EXPECT_EQ(missing.DataType(), DataType::Null);
    EXPECT_EQ(root->Get("nope"), DataElement::Null());
    EXPECT_EQ((*root)["a"]["b"].To<int>(), 1);

    // The null element ignores changes asked of it.
    DataElement::Null()->Set("k", 1);
    // The instance is shared by every failed lookup, so a change that stuck here would appear
    // under missing keys of unrelated trees.
    DataElement::Null()->Merge(DataObject::Create({{"k", 1}}));
    EXPECT_EQ(DataElement::Null()->Count(), 0);
}

// IsNull asks whether a node is the null element, not whether it lacks a value. A primitive
// holding nothing answers false there while its DataType is still Null, so code looking for "no
// value" has to test the kind as well.
TEST(NullElement, APrimitiveHoldingNothingIsNotTheNullElement) {
    DataPrimitve none;
    EXPECT_FALSE(none.IsNull());
    EXPECT_EQ(none.DataType(), DataType::Null);
    EXPECT_EQ(none.ToString(), "");
    // The cast selects the text constructor. A null text pointer becomes a primitive holding
    // nothing, not an empty string of kind String.
    EXPECT_EQ(DataPrimitve(static_cast<const char*>(nullptr)).DataType(), DataType::Null);
}

// Separates two states that are easy to mix up. Get returns nullptr for a key that is present with
// JSON null, but the null element for a key that is absent; operator[] reads both as the null
// element. Callers of Get must therefore be ready for nullptr.
TEST(NullElement, JsonNullMemberIsPresentButNoElement) {
    auto root = DataElement::Parse(R"({"k": null})");
    EXPECT_TRUE(root->ContainsKey("k"));
    EXPECT_EQ(root->Get("k"), nullptr);
    EXPECT_TRUE((*root)["k"].IsNull()) << "chaining reads no element as the null element";
    // Starts as a non-null pointer, so finding nullptr afterwards shows that TryGetValue wrote the
    // stored child into it.
    DataElementPtr value = DataElement::Null();
    EXPECT_TRUE(root->AsObject()->TryGetValue("k", value));
    EXPECT_EQ(value, nullptr);
    EXPECT_FALSE(root->AsObject()->TryGetValue("absent", value));
    EXPECT_EQ(value, nullptr) << "absent gives no element, not the null element";
}

// ---- kinds ----

TEST(Kinds, PrimitiveKindFollowsTheHeldValue) {
    struct Case {
        HeldValue value;
        DataType kind;
    };
    // Characters, dates, spans, GUIDs and URIs report String just as text does, so the kind alone
    // cannot tell a stored date from a stored string; Holds<T>() on the primitive makes that
    // distinction.
    const Case cases[] = {
        {HeldValue{}, DataType::Null},
        {true, DataType::Boolean},
        {std::string("x"), DataType::String},
        {u'x', DataType::String},
        {DateTime(), DataType::String},
        {DateTimeOffset(), DataType::String},
        {Guid(), DataType::String},
        {TimeSpan(), DataType::String},
        {DataElement::ErrorUri(), DataType::String},
        {std::int8_t{1}, DataType::Number},
        {std::uint8_t{1}, DataType::Number},
        {std::int16_t{1}, DataType::Number},
        {std::uint16_t{1}, DataType::Number},
        {std::int32_t{1}, DataType::Number},
        {std::uint32_t{1}, DataType::Number},
        {std::int64_t{1}, DataType::Number},
        {std::uint64_t{1}, DataType::Number},
        {1.0f, DataType::Number},
        {1.0, DataType::Number},
        {Decimal(1), DataType::Number},
    };
    for (const auto& c : cases) {
        // Many rows expect the same kind, so the held type's name is what identifies a failing
        // row.
        SCOPED_TRACE(HeldTypeName(c.value));
        EXPECT_EQ(DataPrimitve(c.value).DataType(), c.kind);
    }
    EXPECT_EQ(DataObject().DataType(), DataType::Object);
    EXPECT_EQ(DataArray().DataType(), DataType::Array);
}

// ---- conversions ----

TEST(Conversions, SignedIntFromTheSpecialCases) {
    // Asked for an int, the null element, an object and an array give 0 instead of failing. This
    // does not carry over to other targets: the table below expects an invalid cast when the null
    // element or an object is read as bool.
    EXPECT_EQ(DataElement::Null()->To<int>(), 0);
    EXPECT_EQ(DataObject::Create({{"a", 1}})->To<int>(), 0);
    EXPECT_EQ(DataArray::Create({1})->To<int>(), 0);
    EXPECT_EQ(DataElement::Convert<int>(nullptr), 0);
    EXPECT_EQ(P(std::int64_t{28777})->To<int>(), 28777);
    EXPECT_EQ(P(std::string("42"))->To<int>(), 42);
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other
    // fractions go to the nearest integer, so 2.6 gives 3. Plain truncation would break the 3.5
    // and 2.6 lines.
    EXPECT_EQ(P(2.5)->To<int>(), 2);
    EXPECT_EQ(P(3.5)->To<int>(), 4);
    EXPECT_EQ(P(-2.5)->To<int>(), -2);
    EXPECT_EQ(P(2.6)->To<int>(), 3);
    // Decimals have to round by the same rule as doubles, or the result would depend on how a
    // number happened to be stored.
    EXPECT_EQ(P(Decimal::Parse("2.5"))->To<int>(), 2);
    EXPECT_EQ(P(Decimal::Parse("3.5"))->To<int>(), 4);
    EXPECT_EQ(P(Decimal::Parse("-3.5"))->To<int>(), -4);
    EXPECT_EQ(DataPrimitve(std::int32_t{-7}).ToInt(), -7);
}

// The three failures mean different things. InvalidCast is a source that has no conversion to the
// target, Overflow is a value outside the target's range, and Format is text that cannot be read
// as the target.
enum class Outcome { Value, InvalidCast, Overflow, Format };

// Results differ in type from row to row, so there is no common field for an expected value. A row
// that succeeds carries its own check inside the callable; a row that fails only runs the
// conversion and leaves the exception to the loop.
struct ConversionCase {
    const char* name;
    std::function<void()> convert;  // throws, or checks its value itself
    Outcome expected;
};

// A primitive holding no value reads as false or 0 but still cannot become a date. Dates, GUIDs
// and URIs are not parsed from text here: even "01/01/2000 00:00:00" is an invalid cast, not a
// format error.
TEST(Conversions, TableOfValuesAndFailures) {
    // The rows capture this helper by reference, so it must be declared before the table and
    // outlive it.
    auto node = [](HeldValue v) { return P(std::move(v)); };
    // Rounding comes before the range check: 127.5 becomes 128 and overflows a signed byte, while
    // -0.4 becomes 0 and fits an unsigned type. Text read as an integer must be whole, so "2.5" is
    // a format error although the double 2.5 converts. As doubles, 2^63 is one past the int64
    // maximum and overflows, while -2^63 is exactly the minimum. Characters convert to integers
    // but not to bool or double. The float 0.1f becomes the decimal 0.1, without the extra digits
    // that widening it to double would bring.
    const std::vector<ConversionCase> cases = {
        {"bool from text TRUE", [&] { EXPECT_TRUE(node(std::string(" TRUE "))->To<bool>()); }, Outcome::Value},
        {"bool from text fAlSe", [&] { EXPECT_FALSE(node(std::string("fAlSe"))->To<bool>()); }, Outcome::Value},
        {"bool from number", [&] { EXPECT_TRUE(node(std::int64_t{2})->To<bool>()); }, Outcome::Value},
        {"bool from zero double", [&] { EXPECT_FALSE(node(0.0)->To<bool>()); }, Outcome::Value},
        {"bool from text yes", [&] { node(std::string("yes"))->To<bool>(); }, Outcome::Format},
        {"bool from char", [&] { node(u'x')->To<bool>(); }, Outcome::InvalidCast},
        {"bool from null element", [&] { DataElement::Null()->To<bool>(); }, Outcome::InvalidCast},
        {"bool from object", [&] { DataObject::Create()->To<bool>(); }, Outcome::InvalidCast},
        {"bool from no value", [&] { EXPECT_FALSE(node(HeldValue{})->To<bool>()); }, Outcome::Value},
        {"int64 from no value", [&] { EXPECT_EQ(node(HeldValue{})->To<std::int64_t>(), 0); }, Outcome::Value},
        {"byte 255", [&] { EXPECT_EQ(node(std::int64_t{255})->To<std::uint8_t>(), 255); }, Outcome::Value},
        {"byte 256", [&] { node(std::int64_t{256})->To<std::uint8_t>(); }, Outcome::Overflow},
        {"byte -1", [&] { node(std::int64_t{-1})->To<std::uint8_t>(); }, Outcome::Overflow},
        {"sbyte -128", [&] { EXPECT_EQ(node(std::int64_t{-128})->To<std::int8_t>(), -128); }, Outcome::Value},
        {"sbyte 127.5 rounds to 128", [&] { node(127.5)->To<std::int8_t>(); }, Outcome::Overflow},
        {"int16 from text", [&] { EXPECT_EQ(node(std::string("-32768"))->To<std::int16_t>(), -32768); }, Outcome::Value},
        {"int16 from text too big", [&] { node(std::string("32768"))->To<std::int16_t>(); }, Outcome::Overflow},
        {"int32 from uint64 max", [&] { node(std::numeric_limits<std::uint64_t>::max())->To<int>(); }, Outcome::Overflow},
        {"int32 from text 2.5", [&] { node(std::string("2.5"))->To<int>(); }, Outcome::Format},
        {"int32 from text abc", [&] { node(std::string("abc"))->To<int>(); }, Outcome::Format},
        {"int32 from NaN", [&] { node(std::numeric_limits<double>::quiet_NaN())->To<int>(); }, Outcome::Overflow},
        {"int32 from bool", [&] { EXPECT_EQ(node(true)->To<int>(), 1); }, Outcome::Value},
        {"int32 from char", [&] { EXPECT_EQ(node(u'A')->To<int>(), 65); }, Outcome::Value},
        {"int32 from guid", [&] { node(Guid())->To<int>(); }, Outcome::InvalidCast},
        {"int64 from 2^63 as double", [&] { node(9223372036854775808.0)->To<std::int64_t>(); }, Outcome::Overflow},
        {"int64 min from double", [&] { EXPECT_EQ(node(-9223372036854775808.0)->To<std::int64_t>(), INT64_MIN); },
         Outcome::Value},
        {"int64 from text min", [&] { EXPECT_EQ(node(std::string("-9223372036854775808"))->To<std::int64_t>(), INT64_MIN); },
         Outcome::Value},
        {"uint32 from -0.4", [&] { EXPECT_EQ(node(-0.4)->To<std::uint32_t>(), 0u); }, Outcome::Value},
        {"uint64 from text -5", [&] { node(std::string("-5"))->To<std::uint64_t>(); }, Outcome::Overflow},
        {"uint64 from big decimal", [&] { node(Decimal::Parse("18446744073709551616"))->To<std::uint64_t>(); },
         Outcome::Overflow},
        {"uint16 from char", [&] { EXPECT_EQ(node(u'\uffff')->To<std::uint16_t>(), 0xFFFF); }, Outcome::Value},
        {"char from 65", [&] { EXPECT_EQ(node(std::int64_t{65})->To<char16_t>(), u'A'); }, Outcome::Value},
        {"char from 70000", [&] { node(std::int64_t{70000})->To<char16_t>(); }, Outcome::Overflow},
        {"char from text", [&] { EXPECT_EQ(node(std::string("\xC3\xA9"))->To<char16_t>(), u'\u00e9'); }, Outcome::Value},
        {"char from long text", [&] { node(std::string("ab"))->To<char16_t>(); }, Outcome::Format},
        {"char from double", [&] { node(1.0)->To<char16_t>(); }, Outcome::InvalidCast},
        {"double from text", [&] { EXPECT_EQ(node(std::string(" 1.5e3 "))->To<double>(), 1500.0); }, Outcome::Value},
        {"double from text NaN", [&] { EXPECT_TRUE(std::isnan(node(std::string("nan"))->To<double>())); }, Outcome::Value},
        {"double from text 1e999", [&] { node(std::string("1e999"))->To<double>(); }, Outcome::Overflow},
        {"double from text 1,5", [&] { node(std::string("1,5"))->To<double>(); }, Outcome::Format},
        {"double from decimal", [&] { EXPECT_EQ(node(Decimal::Parse("0.1"))->To<double>(), 0.1); }, Outcome::Value},
        {"double from char", [&] { node(u'1')->To<double>(); }, Outcome::InvalidCast},
        {"float from 1e300", [&] { node(1e300)->To<float>(); }, Outcome::Overflow},
        {"float from int", [&] { EXPECT_EQ(node(std::int64_t{3})->To<float>(), 3.0f); }, Outcome::Value},
        {"decimal from double", [&] { EXPECT_EQ(node(0.1)->To<Decimal>().ToString(), "0.1"); }, Outcome::Value},
        {"decimal from float", [&] { EXPECT_EQ(node(0.1f)->To<Decimal>().ToString(), "0.1"); }, Outcome::Value},
        {"decimal from 1e30", [&] { node(1e30)->To<Decimal>(); }, Outcome::Overflow},
        {"decimal from text", [&] { EXPECT_EQ(node(std::string("1.50"))->To<Decimal>().ToString(), "1.50"); },
         Outcome::Value},
        {"decimal from text x", [&] { node(std::string("x"))->To<Decimal>(); }, Outcome::Format},
        {"date-time as itself", [&] { EXPECT_EQ(node(DateTime(2000, 1, 1))->To<DateTime>(), DateTime(2000, 1, 1)); },
         Outcome::Value},
        {"date-time from its text", [&] { node(std::string("01/01/2000 00:00:00"))->To<DateTime>(); },
         Outcome::InvalidCast},
        {"date-time from no value", [&] { node(HeldValue{})->To<DateTime>(); }, Outcome::InvalidCast},
        {"guid from text", [&] { node(std::string("00000000-0000-0000-0000-000000000000"))->To<Guid>(); },
         Outcome::InvalidCast},
        {"time span from int", [&] { node(std::int64_t{5})->To<TimeSpan>(); }, Outcome::InvalidCast},
        {"uri from text", [&] { node(std::string("http://x/"))->To<Uri>(); }, Outcome::InvalidCast},
        {"uri as itself", [&] { EXPECT_EQ(node(Uri("http://x/"))->To<Uri>().ToString(), "http://x/"); }, Outcome::Value},
        {"offset from array", [&] { DataArray::Create()->To<DateTimeOffset>(); }, Outcome::InvalidCast},
    };
    for (const auto& c : cases) {
        // The checks below are shared by the whole table, so without the row's name a failure
        // would not say which conversion went wrong.
        SCOPED_TRACE(c.name);
        switch (c.expected) {
            // An unexpected exception is recorded as a failure of this row, and the loop goes on
            // to the rest.
            case Outcome::Value: EXPECT_NO_THROW(c.convert()); break;
            // EXPECT_THROW names the exact error, so a conversion that fails with one of the other
            // two kinds does not pass.
            case Outcome::InvalidCast: EXPECT_THROW(c.convert(), InvalidCastError); break;
            case Outcome::Overflow: EXPECT_THROW(c.convert(), OverflowError); break;
            case Outcome::Format: EXPECT_THROW(c.convert(), FormatError); break;
        }
    }
}

// Convert is static because there may be no node to call. No element is milder than the null
// element: Convert<bool>(nullptr) gives false, whereas To<bool>() on the null element throws.
TEST(Conversions, NoElementGivesEachTypesDefault) {
    EXPECT_EQ(DataElement::Convert<bool>(nullptr), false);
    EXPECT_EQ(DataElement::Convert<double>(nullptr), 0.0);
    EXPECT_EQ(DataElement::Convert<char16_t>(nullptr), u'\0');
    EXPECT_EQ(DataElement::Convert<std::string>(nullptr), "");
    EXPECT_EQ(DataElement::Convert<Decimal>(nullptr), Decimal(0));
    EXPECT_EQ(DataElement::Convert<DateTime>(nullptr), DateTime::MinValue());
    EXPECT_EQ(DataElement::Convert<DateTimeOffset>(nullptr), DateTimeOffset::MinValue());
    EXPECT_EQ(DataElement::Convert<Guid>(nullptr), Guid::Empty());
    // The default span is the most negative one, not zero, so it must not be used in sums as if it
    // meant "no time".
    EXPECT_EQ(DataElement::Convert<TimeSpan>(nullptr), TimeSpan::MinValue());
    // A URI has no natural zero, so a fixed address stands for "none"; callers can compare with
    // ErrorUri() to detect it.
    EXPECT_EQ(DataElement::Convert<Uri>(nullptr), DataElement::ErrorUri());
    EXPECT_EQ(DataElement::ErrorUri().ToString(), "http://0.0.0.0/");
}

TEST(Conversions, TextConversionIsTheNodesText) {
    EXPECT_EQ(P(std::string("plain"))->To<std::string>(), "plain") << "unquoted";
    // A boolean's own text is capitalised, unlike the lower-case true and false written when it
    // sits inside an array or object. The text of a single node is therefore not the same as its
    // JSON.
    EXPECT_EQ(P(true)->To<std::string>(), "True");
    EXPECT_EQ(P(false)->ToString(), "False");
    EXPECT_EQ(P(0.1)->ToString(), "0.1");
    EXPECT_EQ(P(std::int64_t{-3})->ToString(), "-3");
    // Spans count ticks of 100 nanoseconds, 10,000,000 to the second. 36,610,000,001 ticks are
    // 3,661 seconds and one tick: 1 hour, 1 minute, 1 second and .0000001.
    EXPECT_EQ(P(TimeSpan(36'610'000'001))->ToString(), "01:01:01.0000001");
    // A day is 864,000,000,000 ticks, so this is two days and one second, negated. The sign is
    // written once, in front of the days.
    EXPECT_EQ(P(TimeSpan(-(864'000'000'000 * 2 + 10'000'000)))->ToString(), "-2.00:00:01");
    // The smallest span has no positive counterpart in 64 signed bits, so formatting cannot simply
    // negate the tick count and print the result.
    EXPECT_EQ(P(TimeSpan::MinValue())->ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(P(DateTime(2024, 2, 29, 23, 59, 58))->ToString(), "02/29/2024 23:59:58");
    // The offset is given in minutes: -330 is five and a half hours behind, written -05:30.
    EXPECT_EQ(P(DateTimeOffset(DateTime(1999, 12, 31), -330))->ToString(), "12/31/1999 00:00:00 -05:30");
    // Parsing accepts upper-case digits, but the text comes back in lower case, so a GUID's text
    // need not match its input.
    EXPECT_EQ(P(*Guid::TryParse("0123ABCD-0000-0000-0000-00000000FFFF"))->ToString(),
              "0123abcd-0000-0000-0000-00000000ffff");
    EXPECT_EQ(DataArray::Create({1})->To<std::string>(), "[1]");
}

// The typed getters look up and convert in one step and turn a failure of either into the caller's
// default. They suit configuration reads, where To<T>() would throw on a bad value.
TEST(Conversions, TypedReadsWithDefaultsNeverThrow) {
    auto config = DataElement::Parse(
        R"({"port": 28777, "ratio": "0.5", "on": "True", "name": "srv", "nested": {"x": 1}, "none": null, "list": [3, "x"]})");
    EXPECT_EQ(config->GetInt("port", 1), 28777);
    EXPECT_EQ(config->GetLong("port"), 28777);
    // The stored value is the text "0.5", so the getter converts as To<T>() does and does not
    // insist on a stored number.
    EXPECT_EQ(config->GetDouble("ratio"), 0.5);
    EXPECT_EQ(config->GetFloat("ratio"), 0.5f);
    EXPECT_TRUE(config->GetBool("on"));
    EXPECT_EQ(config->GetString("name"), "srv");
    EXPECT_EQ(config->GetString("port"), "28777");
    // Missing, null, not a primitive, or not convertible: the default.
    EXPECT_EQ(config->GetInt("missing", 7), 7);
    // A present null and an object both give the default 7. Direct conversion of an object to int
    // gives 0, so the getter has to rule out non-primitives before it converts.
    EXPECT_EQ(config->GetInt("none", 7), 7);
    EXPECT_EQ(config->GetInt("nested", 7), 7);
    EXPECT_EQ(config->GetString("nested", "d"), "d");
    EXPECT_EQ(config->GetInt("name", 7), 7);
    EXPECT_TRUE(config->GetBool("name", true));
    // The cast picks the key overload over the index one. A null key gives the default here, while
    // Get with a null key throws.
    EXPECT_EQ(config->GetInt(static_cast<const char*>(nullptr), 7), 7);
    const DataElement& list = (*config)["list"];
    EXPECT_EQ(list.GetInt(0), 3);
    EXPECT_EQ(list.GetInt(1, -1), -1);
    // Get(5) on an array throws std::out_of_range; the typed read gives the default instead, and
    // the same goes for a negative index.
    EXPECT_EQ(list.GetInt(5, -1), -1);
    EXPECT_EQ(list.GetInt(-1, -1), -1);
    EXPECT_EQ((*config)["missing"].GetInt("x", 9), 9);
    EXPECT_EQ(config->GetInt(0, 9), 9) << "an object has no index reads";
}

// ---- objects ----

TEST(Objects, KeysEnumerateInTheOrderAdded) {
    auto object = DataObject::Create();
    for (const char* key : {"z", "a", "m", "b"}) object->Add(key, key);
    // Removing gives up the place in the order. From z, a, m, b this leaves z, m, b, and setting
    // "a" again appends it at the end.
    object->Remove("a");
    object->Set("a", 1);
    object->Set("z", 2);  // replacing keeps the place
    EXPECT_EQ(object->Keys(), (std::vector<std::string>{"z", "m", "b", "a"}));
    std::vector<std::string> seen;
    // Iterating through the base class shows that a caller can walk the entries without knowing
    // that the node is an object.
    for (const auto& entry : static_cast<const DataElement&>(*object)) seen.emplace_back(entry.key);
    EXPECT_EQ(seen, object->Keys());
    EXPECT_EQ(object->GetDataPairs().size(), 4u);
    EXPECT_EQ(object->Get("m")->ToString(), "m");
    EXPECT_EQ(object->Get("b"), object->Values()[2]);
}

TEST(Objects, ArgumentAndDuplicateErrors) {
    auto object = DataObject::Create({{"a", 1}});
    // A typed null pointer selects the text-key overloads; a bare nullptr could match other
    // parameter types.
    const char* noKey = nullptr;
    // Returns the parameter name carried by the error. Other exception types are not caught, so
    // they fail the test instead of being taken for a missing key.
    auto paramOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ArgumentNullError& e) {
            return e.ParamName();
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(paramOf([&] { object->Add(noKey, 1); }), "key");
    EXPECT_EQ(paramOf([&] { object->ContainsKey(noKey); }), "key");
    // Remove also takes a pair and Get also takes an index, so the key is wrapped to name the
    // intended overload.
    EXPECT_EQ(paramOf([&] { object->Remove(DataKey(noKey)); }), "key");
    EXPECT_EQ(paramOf([&] { object->Get(DataKey(noKey)); }), "key");

    DataElementPtr first = object->Get("a");
    // Add refuses a key that exists, whereas Set replaces its value. The failed Add must leave the
    // old child in place, which the next line checks by identity.
    EXPECT_THROW(object->Add("a", 2), DuplicateKeyError);
    EXPECT_EQ(object->Get("a"), first) << "unchanged";
    // The constructor enforces unique keys too, even when both entries hold no element and would
    // be indistinguishable.
    EXPECT_THROW(DataObject(std::vector<DataPair>{{"x", nullptr}, {"x", nullptr}}), DuplicateKeyError);
    EXPECT_EQ(object->Count(), 1);
}

// A pair matches only if its key is present and its child is the same node. Two empty arrays have
// the same text but are different children, so Remove with the wrong one returns false and keeps
// the entry.
TEST(Objects, PairOperationsCompareTheVeryChild) {
    auto child = DataArray::Create();
    auto object = DataObject::Create({{"k", child}});
    EXPECT_TRUE(object->Contains({"k", child}));
    EXPECT_FALSE(object->Contains({"k", DataArray::Create()}));
    EXPECT_FALSE(object->Remove(DataPair{"k", DataArray::Create()}));
    EXPECT_TRUE(object->Remove(DataPair{"k", child}));
    EXPECT_EQ(object->Count(), 0);

    object->AddRange({{"a", nullptr}, {"b", child}});
    std::vector<DataPair> copy(3);
    // Two entries copied from position 1 fill slots 1 and 2 of the three. The target is not grown,
    // so starting at 2 would need a fourth slot and throws.
    object->CopyTo(copy, 1);
    EXPECT_EQ(copy[1].first, "a");
    EXPECT_EQ(copy[2].second, child);
    EXPECT_THROW(object->CopyTo(copy, 2), std::out_of_range);
    object->Clear();
    EXPECT_EQ(object->Count(), 0);
    EXPECT_FALSE(object->IsReadOnly());
}

TEST(Objects, MergeAddsOnlyMissingTopLevelKeys) {
    auto target = DataElement::Parse(R"({"p": 1, "q": {"x": 1}})");
    auto source = DataElement::Parse(R"({"q": {"y": 2}, "r": [1]})");
    // Kept so that the test can tell the original child from an equal-looking replacement.
    DataElementPtr q = target->Get("q");
    target->Merge(source);
    EXPECT_EQ(target->AsObject()->Keys(), (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(target->Get("q"), q);
    // Merging does not descend: "q" exists in the target, so the source's "y" is dropped and not
    // combined with "x".
    EXPECT_EQ(target->Get("q")->AsObject()->Keys(), std::vector<std::string>{"x"});
    // Since the child is shared, a later change to "r" through either tree shows in both.
    EXPECT_EQ(target->Get("r"), source->Get("r")) << "the same child, not a copy";
    EXPECT_EQ(target->ToString(), R"({"p": 1, "q": {"x": 1}, "r": [1]})");

    // Nothing to add, or not an object: nothing changes, the parsed text stays.
    auto parsed = DataElement::Parse("{ \"a\" : 1 }");
    parsed->Merge(DataElement::Parse(R"({"a": 2})"));
    parsed->Merge(DataElement::Parse("[1]"));
    parsed->Merge(nullptr);
    // The uneven spacing is the evidence: text rebuilt from the nodes would read {"a": 1}.
    EXPECT_EQ(parsed->ToString(), "{ \"a\" : 1 }");
    EXPECT_EQ(parsed->GetInt("a"), 1);
}

// Parents hold their children by shared pointer, so a loop would keep its nodes alive for good and
// leave walks such as ToString without an end. Add, Set and Insert therefore refuse a child that
// is, or contains, the node being changed.
TEST(Objects, ANodeCannotBePlacedInsideItself) {
    auto outer = DataObject::Create();
    auto inner = DataArray::Create();
    outer->Add("inner", inner);
    EXPECT_THROW(inner->Add(outer), InvalidOperationError);
    EXPECT_THROW(outer->Set("self", outer), InvalidOperationError);
    EXPECT_THROW(inner->Insert(0, inner), InvalidOperationError);
    auto empty = DataObject::Create();
    auto holder = DataObject::Create({{"e", empty}});
    // The node being changed is empty, so looking only at its own children would miss the problem.
    // The loop shows on the other side: the holder already contains it.
    EXPECT_THROW(empty->Add("h", holder), InvalidOperationError);
    // Sharing one child in two places is allowed.
    auto shared = DataArray::Create({1});
    outer->Add("a", shared);
    outer->Add("b", shared);
    EXPECT_EQ(outer->ToString(), R"({"inner": [], "a": [1], "b": [1]})");
}

// ---- arrays ----

TEST(Arrays, ItemsAndSlots) {
    auto one = P(std::int64_t{1});
    auto array = DataArray::Create();
    array->Add(one);
    array->Add(nullptr);
    EXPECT_EQ(array->Count(), 1) << "Add skips no element";
    array->Insert(0, nullptr);
    EXPECT_EQ(array->Count(), 2) << "Insert makes an empty slot";
    // An empty slot reads as nullptr, not as the null element, so items taken from an array need a
    // null check.
    EXPECT_EQ(array->Get(0), nullptr);
    EXPECT_EQ(array->IndexOf(one), 1);
    EXPECT_EQ(array->IndexOf(P(std::int64_t{1})), -1) << "items compare by identity";
    EXPECT_TRUE(array->Contains(one));
    array->AddRange({nullptr, one});
    EXPECT_EQ(array->Count(), 4) << "AddRange appends as they are";
    // Only the first match goes. The items null, one, null, one become null, null, one, which
    // leaves the second occurrence at index 2.
    EXPECT_TRUE(array->Remove(one));
    EXPECT_EQ(array->IndexOf(one), 2);
    // This leaves null, one; Set then fills the empty slot at 0, giving "x" and 1.
    array->RemoveAt(0);
    array->Set(0, "x");
    EXPECT_EQ(array->ToString(), R"(["x", 1])");
    EXPECT_EQ(array->Get("key"), DataElement::Null());
    EXPECT_FALSE(array->ContainsKey("key"));
    array->Set("key", 1);  // ignored
    EXPECT_EQ(array->Count(), 2);
}

TEST(Arrays, IndexesOutsideTheItemsFail) {
    auto array = DataArray::Create({1, 2});
    EXPECT_THROW(array->Get(2), std::out_of_range);
    EXPECT_THROW(array->Get(-1), std::out_of_range);
    EXPECT_THROW(array->Set(2, 1), std::out_of_range);
    EXPECT_THROW(array->RemoveAt(2), std::out_of_range);
    // Insert accepts an index equal to the count, which appends, so with two items 2 is valid and
    // 3 is not. Set and RemoveAt need an existing item and already fail at 2.
    EXPECT_THROW(array->Insert(3, 1), std::out_of_range);
    EXPECT_NO_THROW(array->Insert(2, 3));
    std::vector<DataElementPtr> copy(2);
    // The array has three items by now and the target only two slots.
    EXPECT_THROW(array->CopyTo(copy, 0), std::out_of_range);
    // Other nodes answer an index with the null element.
    EXPECT_EQ(DataObject::Create({{"0", 1}})->Get(0), DataElement::Null());
    EXPECT_EQ(P(true)->Get(0), DataElement::Null());
}

// ---- building from plain values ----

TEST(Building, ToDataElementConvertsPlainGraphs) {
    std::map<std::string, std::vector<int>> plain{{"a", {1, 2}}, {"b", {}}};
    // A sequence of pairs with text keys becomes an object and other sequences become arrays,
    // applied again to nested values. The map iterates in key order, which fixes the order of the
    // members.
    auto tree = DataElement::ToDataElement(plain);
    EXPECT_EQ(tree->ToString(), R"({"a": [1, 2], "b": []})");
    EXPECT_EQ(DataElement::ToDataElement(std::string("text"))->DataType(), DataType::String) << "a text is no sequence";
    EXPECT_EQ(DataElement::ToDataElement(nullptr), nullptr);
    EXPECT_EQ(DataElement::ToDataElement(static_cast<const char*>(nullptr)), nullptr);
    std::vector<std::optional<int>> withGaps{1, std::nullopt, 3};
    // Empty optionals are left out, not kept as null slots, so later items move down: the value 3
    // goes from index 2 to index 1.
    EXPECT_EQ(DataElement::ToDataElement(withGaps)->ToString(), "[1, 3]");
    std::vector<std::pair<std::string, int>> repeated{{"k", 1}, {"k", 2}};
    // A list of pairs can repeat a key, which a map cannot, so building the object has to report
    // the duplicate instead of letting one value win.
    EXPECT_THROW(DataElement::ToDataElement(repeated), DuplicateKeyError);
    auto node = DataArray::Create();
    EXPECT_EQ(DataElement::ToDataElement(node), node) << "nodes are taken as they are";

    struct NotHeld {};
    // ToDataPrimitive answers with the null element when it has nothing it can hold, where
    // ToDataElement gives nullptr for a null input. The two results need different checks.
    EXPECT_EQ(DataElement::ToDataPrimitive(NotHeld{}), DataElement::Null());
    EXPECT_EQ(DataElement::ToDataPrimitive(nullptr), DataElement::Null());
    EXPECT_EQ(DataElement::ToDataPrimitive(std::optional<int>()), DataElement::Null());
    // The integer width is kept as given: an int stays 32-bit and a long long 64-bit. Asking Holds
    // for the other width would not match.
    EXPECT_EQ(DataElement::ToDataPrimitive(5)->AsPrimitive()->Holds<std::int32_t>(), true);
    EXPECT_EQ(DataElement::ToDataPrimitive(5LL)->AsPrimitive()->Holds<std::int64_t>(), true);
}

TEST(Building, LiteralsBuildTrees) {
    auto tree = DataObject::Create({{"name", "x"},
                                    {"count", 3},
                                    {"ratio", 0.25},
                                    {"flags", DataArray::Create({true, false, nullptr})},
                                    {"none", nullptr},
                                    {"text", static_cast<const char*>(nullptr)}});
    // Unlike Add, Create keeps a nullptr item, which prints as null. A member without an element
    // and a primitive holding nothing also print alike, so the text cannot tell them apart; the
    // next checks do.
    EXPECT_EQ(tree->ToString(),
              R"({"name": "x", "count": 3, "ratio": 0.25, "flags": [true, false, null], "none": null, "text": null})");
    EXPECT_EQ(tree->Get("none"), nullptr);
    EXPECT_EQ(tree->Get("text")->DataType(), DataType::Null) << "a null text is a primitive holding none";
}

// ---- the text cache ----

TEST(TextCache, TextIsCachedAndRebuiltAfterAChange) {
    auto array = DataArray::Create({1});
    std::string first = array->ToString();
    EXPECT_EQ(first, "[1]");
    EXPECT_EQ(array->ToString(), first);
    // The cache was filled above, so a stale "[1]" would show here if Add did not drop it.
    array->Add(2);
    EXPECT_EQ(array->ToString(), "[1, 2]");
    array->Remove(P(std::int64_t{9}));  // nothing removed: still a change, text rebuilt the same
    EXPECT_EQ(array->ToString(), "[1, 2]");
}

TEST(TextCache, AChangeInsideAChildShowsInEveryTreeThatHoldsIt) {
    auto root = DataElement::Parse("{ \"child\": { \"a\": 1 }, \"list\": [ [ 1 ] ] }");
    (void)root->ToString();
    // The root's text was read first, so it is cached when the child changes. The change is made
    // on the child alone and must still invalidate the node above it.
    root->Get("child")->Set("b", 2);
    // The source's extra spaces are gone, which shows that the text was rebuilt from the nodes and
    // not patched.
    EXPECT_EQ(root->ToString(), R"({"child": {"a": 1, "b": 2}, "list": [[1]]})");
    // This change sits two levels down, so invalidation has to pass through the outer list to the
    // root.
    root->Get("list")->Get(0)->AsArray()->Add(2);
    EXPECT_EQ(root->ToString(), R"({"child": {"a": 1, "b": 2}, "list": [[1, 2]]})");

    auto other = DataObject::Create({{"shared", root->Get("child")}});
    EXPECT_EQ(other->ToString(), R"({"shared": {"a": 1, "b": 2}})");
    // The child now has two parents, and both had their text read before this change. Telling only
    // one of them would leave the other with the old "a".
    root->Get("child")->AsObject()->Remove("a");
    EXPECT_EQ(other->ToString(), R"({"shared": {"b": 2}})");
    EXPECT_EQ(root->ToString(), R"({"child": {"b": 2}, "list": [[1, 2]]})");
}
