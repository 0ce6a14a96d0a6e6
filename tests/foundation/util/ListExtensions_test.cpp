/*
 * Checks two families of list helpers that look up an entry and then change the list in place.
 * Element lists hold shared pointers: Increase and Set match on kind and key together, while
 * GetIndex looks at the key alone. Property lists hold entries by id with their value as optional
 * text, and reading an id that is missing appends an entry with a default. Several tests therefore
 * reuse one list from step to step, and the expected sizes and indexes depend on the order of the
 * calls.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "contracts/economy/GameElementListExtensions.h"
#include "data/util/GenericPropertyListExtensions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"

using namespace Zintar;
using engine::LogCapture;
using engine::LogChannel;
using Props = GenericPropertyListExtensions;

namespace {
// Every call makes a new object with the same kind and key, so two results address the same list
// entry yet can be told apart by pointer.
std::shared_ptr<GameElementData> Soft(int value) {
    return std::make_shared<GameElementData>(GameElementType::Currency, "SOFT", value);
}
}  // namespace

TEST(GameElementListExtensions, IncreaseAppendsTheAmountItselfThenAddsToIt) {
    // Has to exist before the first Increase so that the line for the appended amount is captured
    // too.
    LogCapture capture;
    GameElementList list;
    const auto first = Soft(10);
    GameElementListExtensions::Increase(list, first);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], first);  // the very object

    GameElementListExtensions::Increase(list, Soft(5));
    // A negative amount subtracts: 10 + 5 - 3 leaves 12, still in one entry.
    GameElementListExtensions::Increase(list, Soft(-3));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(first->value, 12);  // the caller's first amount holds the sum
    // Each line reports the amount passed in, not the running total, and only the appending call
    // carries the "first" marker.
    EXPECT_EQ(capture.Lines(LogChannel::Message),
              (std::vector<std::string>{"<color=yellow>GameElementListExtensions - first</color> 10",
                                        "<color=yellow>GameElementListExtensions</color> 5",
                                        "<color=yellow>GameElementListExtensions</color> -3"}));

    // Same key, another kind: a new entry; GetIndex by key still finds the first.
    const auto item = std::make_shared<GameElementData>(GameElementType::Item, "SOFT", 1);
    // The key is already present, but under Currency. Increase needs both to match, so this amount
    // becomes a second entry at index 1.
    GameElementListExtensions::Increase(list, item);
    ASSERT_EQ(list.size(), 2u);
    // Returns 0 although this very object sits at index 1, because the first entry with the same
    // key wins. The result is therefore not a reliable position for a particular object.
    EXPECT_EQ(GameElementListExtensions::GetIndex(list, item), 0);
    EXPECT_EQ(GameElementListExtensions::GetIndex(list, *item), 0);
    EXPECT_EQ(GameElementListExtensions::GetIndex(list, "SOFT"), 0);
    EXPECT_EQ(GameElementListExtensions::GetIndex(list, "soft"), -1);
    EXPECT_EQ(GameElementListExtensions::GetIndex(GameElementList{}, "SOFT"), -1);
}

TEST(GameElementListExtensions, IncreaseWrapsAndSetReplacesSilently) {
    GameElementList list{std::make_shared<GameElementData>(GameElementType::State, "k", std::numeric_limits<int>::max())};
    // The sum goes one past the largest int and has to come out as the smallest. Plain signed
    // addition would be undefined here, so the wrap must be done in a defined way.
    GameElementListExtensions::Increase(list, std::make_shared<GameElementData>(GameElementType::State, "k", 1));
    EXPECT_EQ(list[0]->value, std::numeric_limits<int>::min());

    // Created only after the Increase above, so that the final check covers nothing but the two
    // Set calls, one that replaces and one that appends.
    LogCapture capture;
    GameElementListExtensions::Set(list, std::make_shared<GameElementData>(GameElementType::State, "k", 4));
    EXPECT_EQ(list[0]->value, 4);
    const auto other = std::make_shared<GameElementData>(GameElementType::Currency, "k", 9);
    GameElementListExtensions::Set(list, other);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], other);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(GameElementListExtensions, AbsentAmountsFailAndAbsentEntriesNeverMatch) {
    // The null entry is passed over in searches but keeps its place, so "SOFT" is found at index
    // 1.
    GameElementList list{nullptr, Soft(1)};
    EXPECT_EQ(GameElementListExtensions::GetIndex(list, "SOFT"), 1);
    GameElementListExtensions::Increase(list, Soft(2));
    EXPECT_EQ(list[1]->value, 3);
    EXPECT_THROW(GameElementListExtensions::Increase(list, nullptr), std::invalid_argument);
    EXPECT_THROW(GameElementListExtensions::Set(list, nullptr), std::invalid_argument);
    // The explicitly typed null pointer selects the overload that takes an amount, since GetIndex
    // also accepts a key.
    EXPECT_THROW(GameElementListExtensions::GetIndex(list, std::shared_ptr<GameElementData>()), std::invalid_argument);
    // The rejected null amounts left the list as it was.
    EXPECT_EQ(list.size(), 2u);
}

TEST(GenericPropertyListExtensions, BoolReadsCreateFalseAndOnlyLowerCaseTrueIsTrue) {
    Props::PropertyList properties;
    // Reading is not free of side effects: the missing id is appended as a Bool with the text
    // "False".
    EXPECT_FALSE(Props::GetBoolProperty(properties, "eligibleForPromotion"));
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].id, "eligibleForPromotion");
    EXPECT_EQ(properties[0].type, PropertyType::Bool);
    EXPECT_EQ(properties[0].value, "False");
    EXPECT_FALSE(Props::GetBoolProperty(properties, "eligibleForPromotion"));
    EXPECT_EQ(properties.size(), 1u);

    // Writes lower-case "true" into the existing entry, unlike the capitalised default. Reading
    // compares the text exactly, which is why the "True" stored by hand below counts as false.
    Props::SetProperty(properties, "eligibleForPromotion", true);
    EXPECT_EQ(properties[0].value, "true");
    EXPECT_TRUE(Props::GetBoolProperty(properties, "eligibleForPromotion"));
    properties[0].value = "True";
    EXPECT_FALSE(Props::GetBoolProperty(properties, "eligibleForPromotion"));

    Props::PropertyList fresh;
    Props::SetProperty(fresh, "flag", true);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].type, PropertyType::Bool);
    EXPECT_EQ(fresh[0].value, "true");
    EXPECT_TRUE(Props::GetBoolProperty(fresh, "flag"));
    // This failed lookup also creates an entry, which is why the list now holds two.
    EXPECT_FALSE(Props::GetBoolProperty(fresh, "Flag"));  // ids are case-sensitive
    EXPECT_EQ(fresh.size(), 2u);
}

TEST(GenericPropertyListExtensions, NumberReadsParseSinglePrecisionAndFailLoudly) {
    Props::PropertyList properties{GenericPropertyData("count", PropertyType::Int, "2.5")};
    // The Int getter returns a float and does not round, so a fractional text stored under an Int
    // property survives the read.
    EXPECT_FLOAT_EQ(Props::GetIntProperty(properties, "count"), 2.5f);
    // A missing number is created with the text "0" and the type that belongs to the getter used:
    // Float here, Int for "lives".
    EXPECT_EQ(Props::GetFloatProperty(properties, "speed"), 0.0f);
    EXPECT_EQ(Props::GetIntProperty(properties, "lives"), 0.0f);
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[1].type, PropertyType::Float);
    EXPECT_EQ(properties[1].value, "0");
    EXPECT_EQ(properties[2].type, PropertyType::Int);

    properties.emplace_back("bad", PropertyType::Float, "fast");
    properties.emplace_back("none", PropertyType::Float, std::nullopt);
    // Text that is not a number and a value that is absent fail with different exceptions, so
    // callers can tell them apart.
    EXPECT_THROW(Props::GetFloatProperty(properties, "bad"), engine::FormatException);
    EXPECT_THROW(Props::GetIntProperty(properties, "none"), std::invalid_argument);
    // Three earlier entries plus the two added by hand: a failing read neither appends a default
    // nor overwrites the bad text.
    EXPECT_EQ(properties.size(), 5u);
    EXPECT_EQ(properties[3].value, "fast");
}

TEST(GenericPropertyListExtensions, TextReadsAndTypedWrites) {
    Props::PropertyList properties;
    // Text has no default content, so the entry is created without a value and the caller gets
    // none either.
    EXPECT_EQ(Props::GetStringProperty(properties, "title"), std::nullopt);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].type, PropertyType::String);
    EXPECT_FALSE(properties[0].value.has_value());

    // A missing image is created as String rather than Image, so the stored type does not reveal
    // which getter made the entry.
    EXPECT_EQ(Props::GetImageProperty(properties, "icon"), std::nullopt);
    EXPECT_EQ(properties[1].type, PropertyType::String);

    properties.emplace_back("level", PropertyType::Int, "3");
    // The type argument counts only when the property has to be created. Here the text changes and
    // the entry stays Int, even though "three" would no longer parse as a number.
    Props::SetProperty(properties, "level", PropertyType::String, "three");
    EXPECT_EQ(properties[2].value, "three");
    EXPECT_EQ(properties[2].type, PropertyType::Int);  // an existing property keeps its type
    EXPECT_EQ(Props::GetStringProperty(properties, "level"), "three");

    Props::SetProperty(properties, "hero", PropertyType::Template, "Heroes/Dusko");
    EXPECT_EQ(properties.back().type, PropertyType::Template);
    EXPECT_EQ(Props::GetImageProperty(properties, "hero"), "Heroes/Dusko");
    // "hero" follows "title", "icon" and "level", so its index is 3. The next id is unknown and is
    // appended at 4 with the given text.
    EXPECT_EQ(Props::GetIndexOrCreate(properties, "hero", PropertyType::String, "x"), 3);
    EXPECT_EQ(Props::GetIndexOrCreate(properties, "new", PropertyType::Image, "pic"), 4);
    EXPECT_EQ(properties[4].value, "pic");
}
