/*
 * Pins down the small economy records: an element with a type, a key and a value, plus the
 * transaction, currency and mystery box records built around it. The tests go from construction
 * and factories through equality and arithmetic to JSON and text forms. The arithmetic operators
 * change their left operand and return it, so values carry over from one check to the next inside
 * a test. A refused operation leaves the value alone and shows up as an error line, which a
 * LogCapture collects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "contracts/economy/GameElementData.h"
#include "contracts/economy/MysteryBoxData.h"
#include "contracts/economy/TransactionItemData.h"
#include "contracts/economy/VirtualCurrencyData.h"
#include "platform/engine/Debug.h"

using namespace Zintar;
using engine::LogCapture;
using engine::LogChannel;

TEST(GameElementData, ConstructionAndFactories) {
    // A default element is a currency with no key and value 0; the JSON test relies on the same
    // defaults for absent fields.
    const GameElementData empty;
    EXPECT_EQ(empty.type, GameElementType::Currency);
    EXPECT_EQ(empty.key, "");
    EXPECT_EQ(empty.value, 0);

    EXPECT_EQ(GameElementData::CreateCurrency(Currency::SOFT, 5)->key, "SOFT");
    EXPECT_EQ(GameElementData::CreateCurrency(Currency::HARD, 5)->key, "HARD");
    // The CurrenciesType overload also yields the Currency type, but takes its key from that
    // enum's own spelling.
    const auto energy = GameElementData::CreateCurrency(CurrenciesType::energy, 3);
    EXPECT_EQ(energy->type, GameElementType::Currency);
    EXPECT_EQ(energy->key, "energy");
    EXPECT_EQ(energy->value, 3);
    // "soft" is not the coins' key "SOFT".
    EXPECT_FALSE(*GameElementData::CreateCurrency(CurrenciesType::soft, 1) ==
                 *GameElementData::CreateCurrency(Currency::SOFT, 1));
    EXPECT_EQ(GameElementData::CreateItem("hat", 2)->type, GameElementType::Item);
    EXPECT_EQ(GameElementData::CreateState("LEVEL_STARS", 2)->type, GameElementType::State);

    const auto original = GameElementData::CreateItem("hat", 2);
    const auto copy = original->Clone();
    // Writing 9 to the copy must leave the original at 2, so Clone has to make a separate element.
    copy->value = 9;
    // This compares the two handles, not the elements: both are Item "hat", and element equality
    // ignores the value, so 9 against 2 would still count as equal.
    EXPECT_NE(copy, original);
    EXPECT_EQ(original->value, 2);
    EXPECT_EQ(copy->key, "hat");
    EXPECT_EQ(original->ToString(), "[GameElementData: Type=Item, Key=hat, Value = 2]");
}

// Equality suits finding an entry by what it is, whatever its amount: 10 and 99 SOFT are equal,
// while another type or another letter case in the key is not. The static Equals also accepts
// null, where two nulls are equal and one null is not.
TEST(GameElementData, EqualityComparesKindAndKeyOnly) {
    const GameElementData soft10(GameElementType::Currency, "SOFT", 10);
    const GameElementData soft99(GameElementType::Currency, "SOFT", 99);
    const GameElementData itemSoft(GameElementType::Item, "SOFT", 10);
    const GameElementData lower(GameElementType::Currency, "soft", 10);
    EXPECT_TRUE(soft10 == soft99);
    EXPECT_FALSE(soft10 != soft99);
    EXPECT_TRUE(soft10 != itemSoft);
    EXPECT_TRUE(soft10 != lower);
    EXPECT_TRUE(GameElementData::Equals(nullptr, nullptr));
    EXPECT_FALSE(GameElementData::Equals(&soft10, nullptr));
    EXPECT_FALSE(GameElementData::Equals(nullptr, &soft10));
    EXPECT_TRUE(GameElementData::Equals(&soft10, &soft99));
}

TEST(GameElementData, ArithmeticChangesTheLeftElementOrRefusesWithAnError) {
    LogCapture capture;
    GameElementData soft(GameElementType::Currency, "SOFT", 20);
    const GameElementData thirty(GameElementType::Currency, "SOFT", 30);
    // Taking 30 from 20 would go below zero, so the value stays 20. The operator still returns the
    // left element itself, so the refusal is visible only in the error line.
    EXPECT_EQ(&(soft - thirty), &soft);
    EXPECT_EQ(soft.value, 20);
    EXPECT_EQ(capture.Lines(LogChannel::Error), std::vector<std::string>{"Not enough SOFT of type Currency"});

    capture.Clear();
    // Negative operands are refused in both directions; otherwise adding -5 would give 15 and
    // subtracting -5 would give 25.
    soft + GameElementData(GameElementType::Currency, "SOFT", -5);
    EXPECT_EQ(soft.value, 20);
    soft - GameElementData(GameElementType::Currency, "SOFT", -5);
    EXPECT_EQ(soft.value, 20);
    // The amount is valid here and the key matches, so the type alone causes the refusal.
    soft + GameElementData(GameElementType::Item, "SOFT", 5);
    EXPECT_EQ(soft.value, 20);
    EXPECT_EQ(capture.Lines(LogChannel::Error),
              (std::vector<std::string>{"Value cannot be negative", "Value cannot be negative",
                                        "Tried to modify GameElementData of different types."}));

    capture.Clear();
    // Keys are not compared; the sum wraps at 32 bits.
    EXPECT_EQ((soft + GameElementData(GameElementType::Currency, "HARD", 5)).value, 25);
    // The value is 25 after the HARD sum, so taking 25 reaches exactly 0: spending everything is
    // allowed.
    EXPECT_EQ((soft - GameElementData(GameElementType::Currency, "SOFT", 25)).value, 0);
    // 2147483647 + 1 becomes -2147483648. The sum has no upper check and logs nothing, as the
    // empty capture below confirms.
    GameElementData big(GameElementType::State, "k", std::numeric_limits<std::int32_t>::max());
    big + GameElementData(GameElementType::State, "k", 1);
    EXPECT_EQ(big.value, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(GameElementData, JsonRowsUseKindNumbersAndKeepDefaultsForMissingKeys) {
    // The type is written as its number, so State becomes 2; renumbering the enum would change the
    // meaning of stored rows.
    const nlohmann::json row = GameElementData(GameElementType::State, "LEVEL_SCORE", 7);
    EXPECT_EQ(row, nlohmann::json::parse(R"({"type":2,"key":"LEVEL_SCORE","value":7})"));
    const auto read = nlohmann::json::parse(R"({"key":"hat"})").get<GameElementData>();
    EXPECT_EQ(read.type, GameElementType::Currency);
    EXPECT_EQ(read.key, "hat");
    EXPECT_EQ(read.value, 0);
    // A null key reads as an empty string instead of throwing, even though the key is present in
    // the row.
    EXPECT_EQ(nlohmann::json::parse(R"({"type":1,"key":null,"value":4})").get<GameElementData>().key, "");
}

TEST(EconomyRecords, TextForms) {
    EXPECT_EQ(TransactionItemData(3, "hat", "Item").ToString(), "[TransactionItemData] Amount: 3 Name: hat Type: Item");
    EXPECT_EQ(VirtualCurrencyData(50, "SOFT", "Currency").ToString(),
              "[VirtualCurrencyData] Amount: 50 Name: SOFT Type: Currency");
    // The box takes its list of rewards first and the reward item id second; a default box has no
    // rewards.
    const MysteryBoxData box({GameElementData::CreateCurrency(Currency::SOFT, 10)}, "box1");
    EXPECT_EQ(box.rewards.size(), 1u);
    EXPECT_EQ(box.rewardItemId, "box1");
    EXPECT_TRUE(MysteryBoxData().rewards.empty());
}
