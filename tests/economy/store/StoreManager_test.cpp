// The store paying with costs: every result code, costs and alternative
// costs, the per-key price rule, restrictions, packs and upgrades, and the
// affordability question; on a real game database.
#include <gtest/gtest.h>

#include <vector>

#include "StoreWorld.h"

namespace Zintar::testing {
namespace {

// Drives a store through purchases paid with in-game currency and checks the result code,
// balances, granted quantities, signals and log lines each one leaves. Two fixtures write the
// catalogue: this one single items, the later one packs and an upgrade series. A test calls
// Start(), which builds the models from the rows written so far, then gives currency, buys, and
// reads the outcome. Store, currency, inventory and progress share one database within a test, so
// balances carry over from one purchase to the next and the order of steps matters.
class StoreTest : public StoreWorld {
protected:
    // The base SetUp empties the catalogue tables, so it has to run before the rows are written.
    // The rows in turn have to be in place before Start(), because the models read them there. The
    // prices are chosen against the balances the tests give: "Double" asks for SOFT twice, 60 + 60
    // = 120, while "Negative" sums to 60 - 60 = 0.
    void SetUp() override {
        StoreWorld::SetUp();
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Hat"}, {"index", 1}, {"costs", {Cost("SOFT", 100)}}},
                 {{"id", "Token"}, {"index", 2}, {"alternativeCosts", {Cost("HARD", 5)}}},
                 {{"id", "Both"}, {"index", 3}, {"costs", {Cost("SOFT", 100)}}, {"alternativeCosts", {Cost("HARD", 1)}}},
                 {{"id", "Locked"},
                  {"index", 4},
                  {"costs", {Cost("SOFT", 10)}},
                  {"restrictions", {Element(0, "HARD", 3), Element(1, "Key", 1), Element(2, "LEVEL_STARS", 5)}}},
                 {{"id", "Double"}, {"index", 5}, {"costs", {Cost("SOFT", 60), Cost("SOFT", 60)}}},
                 {{"id", "Free"}, {"index", 6}},
                 {{"id", "Box"}, {"index", 7}, {"itemType", 2}, {"itemTypeKey", "box"}, {"costs", {Cost("SOFT", 10)}}},
                 {{"id", "Key"}, {"index", 8}},
                 {{"id", "Odd"}, {"index", 9}, {"costs", {Cost("SOFT", 10), Element(1, "Key", 1)}}},
                 {{"id", "Negative"}, {"index", 10}, {"costs", {Cost("SOFT", 60), Cost("SOFT", -60)}}},
                 {{"id", "NoProduct"}, {"index", 11}, {"iapConfigId", "Missing"}},
             }));
    }
};

TEST_F(StoreTest, CostsAreChargedAndTheItemGrantedBeforeThePromiseIsReturned) {
    Start();
    Give("SOFT", 150);
    auto answer = Buy("Hat");
    // No frame runs between the purchase and this check, so a value here proves the promise was
    // already settled when BuyItem returned it. The assertion also guards the lines below, since
    // dereferencing an empty optional is undefined.
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ((*answer)->purchaseIAPResult, nullptr);
    EXPECT_EQ(Balance("SOFT"), 50);
    EXPECT_EQ(Quantity("Hat"), 1);
    // A price in game currency must not open a purchase with the billing service.
    EXPECT_TRUE(billing->purchaseRequests.empty());
}

// "Token" has no costs, so its alternative price is taken: HARD 10 - 5 = 5. "Both" asks for 100
// SOFT with only 50 there, and it is refused although the 5 HARD left would cover its alternative
// price of 1.
TEST_F(StoreTest, AlternativeCostsPayOnlyForAnItemWithoutCosts) {
    Start();
    Give("SOFT", 50);
    Give("HARD", 10);
    auto token = Buy("Token", CurrencyType::VirtualCurrency);
    EXPECT_EQ((*token)->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Balance("HARD"), 5);
    EXPECT_EQ(Quantity("Token"), 1);

    // Costs that cannot be paid are not replaced by the alternative.
    auto both = Buy("Both");
    EXPECT_EQ((*both)->resultCode, BuyItemResultCode::InsufficientCurrency);
    EXPECT_EQ(Balance("SOFT"), 50);
    EXPECT_EQ(Balance("HARD"), 5);
    EXPECT_EQ(Quantity("Both"), 0);
    EXPECT_TRUE(log.Contains("StoreManager: StoreManager.BuyItemByCostArray - Insufficient currency for item - Both"));
}

// A check of each entry on its own would accept "Double" at a balance of 100, then run short on
// the second 60. The unchanged 100 after the refusal shows that the first entry was not taken
// either. With 20 more the balance is exactly 120, which is enough and leaves 0.
TEST_F(StoreTest, APriceIsPaidWholeWhenEachKeysBalanceCoversTheSumOfItsEntries) {
    Start();
    Give("SOFT", 100);
    // Each 60 alone fits in 100; the price is 120.
    EXPECT_EQ((*Buy("Double"))->resultCode, BuyItemResultCode::InsufficientCurrency);
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("Double"), 0);
    Give("SOFT", 20);
    EXPECT_EQ((*Buy("Double"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Balance("SOFT"), 0);
    EXPECT_EQ(Quantity("Double"), 1);
}

TEST_F(StoreTest, UnmetRestrictionsChargeNothingAndReportTheFailedOnesInOrder) {
    Start();
    Give("SOFT", 100);
    Give("HARD", 1);
    std::vector<std::string> failed;
    // The listener runs while Buy is under way and appends to the local list, so the list can be
    // compared as soon as Buy returns.
    Get<RestrictionsNotMetSignal>()->AddListener([&failed](const GameElementList& list) {
        for (const auto& r : list) failed.push_back(r->key);
    });
    EXPECT_EQ((*Buy("Locked"))->resultCode, BuyItemResultCode::RestrictionsNotMet);
    EXPECT_EQ(failed, (std::vector<std::string>{"HARD", "Key", "LEVEL_STARS"}));
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("Locked"), 0);
    EXPECT_TRUE(log.Contains("StoreManager: StoreManager.BuyItemByCostArray - Restrictions not met for item - Locked"));

    // Brings each restriction exactly to its limit: HARD 1 + 2 = 3, one "Key", and 5 LEVEL_STARS.
    // Reaching the value is therefore enough, and it need not be exceeded. The price of 10 SOFT is
    // then taken from the untouched 100.
    Give("HARD", 2);
    ASSERT_TRUE(inventory->IncreaseQuantity("Key", 1));
    ASSERT_TRUE(progress->IncreaseProgress("LEVEL_STARS", 5));
    failed.clear();
    EXPECT_EQ((*Buy("Locked"))->resultCode, BuyItemResultCode::Success);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Balance("SOFT"), 90);
}

// Both listeners write to one list, which is what makes the order of the two signals visible.
// "Box" differs from "Hat" by its item type 2, and that is what brings the second signal.
TEST_F(StoreTest, ARewardItemIsCollectedFirstThenAnnouncedAsBought) {
    Start();
    Give("SOFT", 10);
    std::vector<std::string> order;
    Get<CollectGameElementsSignal>()->AddListener([&order](const GameElementList& list) {
        order.push_back("collect " + list.front()->key);
    });
    Get<RewardItemBoughtSignal>()->AddListener([&order](const std::shared_ptr<ItemConfigData>& item) {
        order.push_back("reward " + item->id);
    });
    EXPECT_EQ((*Buy("Box"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(order, (std::vector<std::string>{"collect Box", "reward Box"}));
    EXPECT_EQ(Quantity("Box"), 1);

    // Not a reward item: no announcement.
    order.clear();
    Give("SOFT", 100);
    Buy("Hat");
    EXPECT_EQ(order, (std::vector<std::string>{"collect Hat"}));
}

TEST_F(StoreTest, PurchasesThatCannotStartAnswerErrorAndChargeNothing) {
    Start();
    Give("SOFT", 100);
    // One refused purchase: the item, the currency type asked for, and a piece of the expected
    // error line. A null line means that only the result code and the balances are checked.
    struct Case {
        const char* item;
        CurrencyType type;
        const char* line;
    };
    // The balance of 100 SOFT would cover the price of "Hat", so its refusal comes from asking for
    // HardCurrency, which leads to the in-app product lookup. "NoProduct" reaches the same lookup
    // under AutoDetect through its product id, which has no row because the base SetUp emptied
    // that table. "Negative" sums to 0 and would pass a check of the total alone.
    const std::vector<Case> cases = {
        {"Free", CurrencyType::AutoDetect, "StoreManager: Attempted to purchase an item with no defined costs"},
        {"Ghost", CurrencyType::AutoDetect,
         "StoreManager: BuyItem - Attempted to purchase an item that is not in the catalogue: Ghost"},
        {"Free", CurrencyType::VirtualCurrency, nullptr},
        {"Hat", CurrencyType::HardCurrency, "StoreManager: .PurchaseItemByIAP - Could not find iap data for item : Hat"},
        {"NoProduct", CurrencyType::AutoDetect,
         "StoreManager: .PurchaseItemByIAP - Could not find iap data for item : NoProduct"},
        // A price holding something other than non-negative currency amounts is never charged in part.
        {"Odd", CurrencyType::AutoDetect, "are not all currency amounts of zero or more"},
        {"Negative", CurrencyType::AutoDetect, "are not all currency amounts of zero or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // "Odd" and "Negative" expect the same text, so without clearing, the line logged for the
        // first would also satisfy the second.
        log.Clear();
        auto answer = Buy(c.item, c.type);
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
        if (c.line) {
            EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.line));
        }
        EXPECT_EQ(Balance("SOFT"), 100);
        EXPECT_EQ(Quantity(c.item), 0);
    }
    EXPECT_TRUE(billing->purchaseRequests.empty());
}

TEST_F(StoreTest, ACostThatCannotBeSavedChargesAndGrantsNothing) {
    Start();
    Give("SOFT", 100);
    // The trigger makes SQLite abort an UPDATE of the state table. It is created after Give, whose
    // own change has to be saved first. Both the balance and the quantity must then read as before
    // the purchase, so a failed save may not leave a charge without its item, or an item without
    // its charge.
    Sql(Local(), "CREATE TRIGGER read_only BEFORE UPDATE ON state BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    auto answer = Buy("Hat");
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("Hat"), 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Could not save the charge and the grant of item - Hat"));
}

// Catalogue for group purchases. Groups of type 0 are bought as packs and the group of type 1 as
// an upgrade series. In "Starter", the item of type 3 carries the price for the whole pack, and
// "Gems" is a currency item that adds 20 HARD instead of an inventory entry.
class PackTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Sword"}, {"quantity", 1}},
                 {{"id", "Shield"}, {"quantity", 2}},
                 {{"id", "Gems"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 20}},
                 {{"id", "StarterCost"}, {"itemType", 3}, {"quantity", 5}, {"costs", {Cost("SOFT", 50)}}},
                 {{"id", "Hat"}, {"costs", {Cost("SOFT", 30)}}},
                 {{"id", "Speed1"}, {"costs", {Cost("SOFT", 10)}}},
                 {{"id", "Speed2"}, {"costs", {Cost("SOFT", 20)}}},
                 {{"id", "Speed3"}, {"costs", {Cost("SOFT", 30)}}},
             }));
        // The groups name items by id. "StarterCost" stands second in its list, so the pack's
        // price cannot be found by taking the first or last item. In "Speed" the order of the list
        // is the order of the levels.
        Rows("item_group_config",
             nlohmann::json::array({
                 {{"id", "Starter"}, {"type", 0}, {"items", {"Sword", "StarterCost", "Gems", "Shield"}}},
                 {{"id", "Single"}, {"type", 0}, {"items", {"Hat"}}},
                 {{"id", "Empty"}, {"type", 0}, {"items", nlohmann::json::array()}},
                 {{"id", "Priceless"}, {"type", 0}, {"items", {"Sword", "Shield"}}},
                 {{"id", "Speed"}, {"type", 1}, {"items", {"Speed1", "Speed2", "Speed3"}}},
             }));
    }
};

// Only the 50 SOFT of "StarterCost" is charged: 80 - 50 = 30. The other items bring their own
// quantities: one "Sword", two "Shield", and HARD 1 + 20 = 21.
TEST_F(PackTest, AVirtualCurrencyPackChargesItsPackCostAndGrantsEveryOtherItemOnce) {
    Start();
    Give("SOFT", 80);
    Give("HARD", 1);
    std::vector<std::string> collected;
    Get<CollectGameElementsSignal>()->AddListener([&collected](const GameElementList& list) {
        collected.push_back(list.front()->key);
    });
    auto answer = BuyGroup("Starter");
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Success);
    // The pack-cost item's own grant (the zero "soft" entry), then one per other item.
    EXPECT_EQ(collected, (std::vector<std::string>{"soft", "Sword", "HARD", "Shield"}));
    EXPECT_EQ(Balance("SOFT"), 30);
    // The key "soft" in lower case is a separate currency from "SOFT", so the pack-cost item's
    // grant does not touch the balance that paid. The index check on the next line shows that an
    // entry was really made, which a balance of 0 alone would not tell.
    EXPECT_EQ(Balance("soft"), 0);
    EXPECT_NE(currency->GetIndex("soft"), -1);
    EXPECT_EQ(Balance("HARD"), 21);
    EXPECT_EQ(Quantity("Sword"), 1);
    EXPECT_EQ(Quantity("Shield"), 2);
    // Neither the price carrier nor the currency item may show up as something the player owns.
    EXPECT_FALSE(inventory->HasItem("StarterCost"));
    EXPECT_FALSE(inventory->HasItem("Gems"));
}

// With one item no pack-cost item is needed; the item's own price of 30 is charged, 100 - 30 = 70.
// A grant made both by the purchase and by the pack step would show as a quantity of 2.
TEST_F(PackTest, AOneItemPackGrantsItsItemOnce) {
    Start();
    Give("SOFT", 100);
    EXPECT_EQ((*BuyGroup("Single"))->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Quantity("Hat"), 1);
    EXPECT_EQ(Balance("SOFT"), 70);
}

// The four refusals run on one balance of 10 SOFT, and the final checks cover them together.
// "Priceless" has two items but none of type 3, so no price can be found; "Starter" has one, but
// its 50 is more than the 10 available.
TEST_F(PackTest, PacksThatCannotBeBoughtAnswerTheirCodeAndGrantNothing) {
    Start();
    Give("SOFT", 10);
    EXPECT_EQ((*BuyGroup("Nowhere"))->resultCode, BuyItemResultCode::Error);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "StoreManager: Attempted to buy a non existing group with id Nowhere"));
    EXPECT_EQ((*BuyGroup("Empty"))->resultCode, BuyItemResultCode::Error);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "StoreManager: BuyItemPack - Group contains no items"));
    EXPECT_EQ((*BuyGroup("Priceless"))->resultCode, BuyItemResultCode::Error);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "StoreManager: Cannot find Pack cost - item groups with more than one item require a pack cost item"));
    EXPECT_EQ((*BuyGroup("Starter"))->resultCode, BuyItemResultCode::InsufficientCurrency);
    EXPECT_TRUE(log.Contains(
        "StoreManager: BuyItemPack - Will not collect game elements since buy attempt failed. Result code: InsufficientCurrency"));
    EXPECT_EQ(Balance("SOFT"), 10);
    EXPECT_EQ(Quantity("Sword"), 0);
    EXPECT_EQ(Quantity("Shield"), 0);
    EXPECT_EQ(Balance("HARD"), 0);
}

// Which level comes next depends on the item now in use, so each purchase builds on the previous
// one. The first two levels cost 10 and 20, which takes SOFT from 70 to 40, and only one level
// carries the mark at a time.
TEST_F(PackTest, UpgradesBuyTheNextLevelAndMoveTheInUseMarkToIt) {
    Start();
    Give("SOFT", 70);
    EXPECT_EQ((*BuyGroup("Speed"))->resultCode, BuyItemResultCode::Success);
    EXPECT_TRUE(inventory->ItemInUse("Speed1"));
    EXPECT_EQ((*BuyGroup("Speed"))->resultCode, BuyItemResultCode::Success);
    EXPECT_FALSE(inventory->ItemInUse("Speed1"));
    EXPECT_TRUE(inventory->ItemInUse("Speed2"));
    EXPECT_EQ(Balance("SOFT"), 40);

    // Too little for the third level: the mark stays where it was.
    ASSERT_TRUE(currency->DecreaseCurrency(GameElementData::CreateCurrency(Currency::SOFT, 20)));
    EXPECT_EQ((*BuyGroup("Speed"))->resultCode, BuyItemResultCode::InsufficientCurrency);
    EXPECT_TRUE(log.Contains("StoreManager: BuyUpgrade - Will not collect item since buy attempt failed. Result code: "
                             "InsufficientCurrency"));
    EXPECT_TRUE(inventory->ItemInUse("Speed2"));
    EXPECT_FALSE(inventory->HasItem("Speed3"));

    Give("SOFT", 10);
    EXPECT_EQ((*BuyGroup("Speed"))->resultCode, BuyItemResultCode::Success);
    EXPECT_TRUE(inventory->ItemInUse("Speed3"));
    EXPECT_FALSE(inventory->ItemInUse("Speed2"));
    EXPECT_EQ(Balance("SOFT"), 0);

    // The last level is in use: there is nothing to upgrade to.
    Give("SOFT", 100);
    // The 100 SOFT given just before rules out a lack of currency as the reason for the refusal.
    EXPECT_EQ((*BuyGroup("Speed"))->resultCode, BuyItemResultCode::Error);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "StoreManager: Cannot upgrade item since - no upgrade available for item in group Speed"));
    EXPECT_EQ(Balance("SOFT"), 100);
}

TEST_F(StoreTest, AnythingAffordableCountsUnownedItemsByCostsOrAlternativeCosts) {
    Start();
    // Nothing in the balances: nothing is affordable.
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    // One HARD pays "Both" by its alternative costs, which buying would not use.
    Give("HARD", 1);
    // "Token" needs 5 HARD, so with 1 HARD only "Both" can make this true. Once "Both" is owned,
    // the same question is answered with false.
    EXPECT_TRUE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    // An owned item is no candidate, even with quantity 0.
    ASSERT_TRUE(inventory->IncreaseQuantity("Both", 0));
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    // 60 + 60 against 100 is not affordable; 10 pays "Locked", "Box" and "Odd"'s... only valid prices.
    Give("SOFT", 100);
    EXPECT_TRUE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    // Owning these three removes the remaining candidates. Of what is left, "Double" needs 120
    // SOFT, "Token" needs 5 HARD, "Odd" and "Negative" have prices that cannot be charged, and an
    // item without a price, such as "Free", does not count as affordable.
    for (const char* owned : {"Hat", "Locked", "Box"}) ASSERT_TRUE(inventory->IncreaseQuantity(owned, 1));
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    // The two other filters keep only prices keyed by their own member name.
    Give("HARD", 100);
    // HARD now stands at 101, so "Token" is affordable at 5. The two narrower filters still answer
    // false, because its price is keyed "HARD" and not by the name of a currency type.
    EXPECT_TRUE(store->AnyItemAvailableToBuy(CurrencyType::AutoDetect));
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::VirtualCurrency));
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::HardCurrency));
    Give("VirtualCurrency", 1);
    Rows("item_config", nlohmann::json::array({{{"id", "Named"}, {"costs", {Cost("VirtualCurrency", 1)}}}}));
    // The model was filled in Start(), so a row added afterwards counts only once the model loads
    // the table again.
    Get<ItemConfigModel>()->Load();
    EXPECT_TRUE(store->AnyItemAvailableToBuy(CurrencyType::VirtualCurrency));
    EXPECT_FALSE(store->AnyItemAvailableToBuy(CurrencyType::HardCurrency));
}

}  // namespace
}  // namespace Zintar::testing
