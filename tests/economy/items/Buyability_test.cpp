// What can be bought now (the call-to-action marks), the summon tokens, the
// social-connect marker and the corridor doors' caps, on a real game database.
#include <gtest/gtest.h>

#include "ItemFixture.h"

namespace Zintar::testing {
namespace {

using In = ItemServices::CheckAvailabilityIn;

// The balances, 100 soft and 10 hard, are chosen against the prices in the rows, so each item is
// kept in or out by one rule that its id hints at.
class BuyabilityTest : public ItemServicesTest {
protected:
    void SetUp() override {
        ItemServicesTest::SetUp();
        // The number after the category is the position by which results are sorted. Pow3 is
        // written before Pow1 so that a list left in table order would be noticed.
        Rows("item_config",
             nlohmann::json::array({
                 Item("Pow3", "Powerup", 3, {{"costs", {SoftCost(30)}}}),
                 Item("Pow1", "Powerup", 1, {{"costs", {SoftCost(10)}}}),
                 Item("PowHard", "Powerup", 2, {{"costs", {HardCost(5)}}}),
                 Item("PowBoth", "Powerup", 4, {{"costs", {SoftCost(1), HardCost(1)}}}),
                 Item("PowAlt", "Powerup", 5, {{"costs", {SoftCost(500)}}, {"alternativeCosts", {SoftCost(20)}}}),
                 Item("PowDear", "Powerup", 6, {{"costs", {SoftCost(1000)}}}),
                 Item("PowFree", "Powerup", 7),
                 Item("PowLocked", "Powerup", 8, {{"costs", {SoftCost(10)}}}),
                 Item("PowOwned", "Powerup", 9, {{"costs", {SoftCost(10)}}}),
                 Item("DuskoHat", "DuskoCostumes", 1, {{"costs", {SoftCost(40)}}}),
                 Item("QuilloFb", "QuilloCostumes", 2,
                      {{"costs", {SoftCost(40)}}, {"restrictions", {Element(1, "FbConnect", 1)}}}),
                 Item("QuilloCurrencyFb", "QuilloCostumes", 3,
                      {{"costs", {SoftCost(40)}}, {"restrictions", {Element(0, "FbConnect", 1)}}}),
                 Item("Door", "Other", 1, {{"costs", {SoftCost(10)}}}),
             }));
        Rows("item_group_config",
             nlohmann::json::array({Group("Powers", "Powerup", 1,
                                          {"Pow1", "PowHard", "Pow3", "PowBoth", "PowAlt", "PowDear", "PowFree", "PowOwned"}),
                                    Group("LockedPowers", "Powerup", 2, {"PowLocked"}),
                                    // Another category's locked group does not hold PowLocked back.
                                    Group("Hats", "DuskoCostumes", 3, {"DuskoHat", "Pow1"}),
                                    Group("QuilloHats", "QuilloCostumes", 4, {"QuilloFb", "QuilloCurrencyFb"})}));
        Start();
        // Only Powers is unlocked. Pow1 is still offered although Hats, a costume group that also
        // lists it, stays locked, because just the groups of the item's own category count.
        mapState->AddToUnlocked("Powers");
        // A quantity of 0 still leaves an entry in the inventory, and the entry is what makes the
        // item owned. PowOwned would otherwise be affordable at 10.
        ASSERT_TRUE(inventory->SetQuantity("PowOwned", 0));
        ASSERT_TRUE(currencies->IncreaseCurrency(Currency::SOFT, 100));
        ASSERT_TRUE(currencies->IncreaseCurrency(Currency::HARD, 10));
    }
    std::vector<std::string> Available(In in, Currency currency) { return services->GetItemsAvailableToBuy(in, currency); }
};

TEST_F(BuyabilityTest, TheShopOffersUnlockedUnownedAffordablePowerUpsOfOneCurrency) {
    // PowAlt costs 500, more than the balance, and gets in through its alternative cost of 20.
    // PowDear, at 1000 with no alternative, stays out.
    EXPECT_EQ(Available(In::SHOP, Currency::SOFT), (std::vector<std::string>{"Pow1", "Pow3", "PowAlt"}));
    EXPECT_EQ(Available(In::SHOP, Currency::HARD), (std::vector<std::string>{"PowHard"}));
    // Unlocking takes effect on the next call, with no restart of the models. PowLocked comes last
    // because its position is 8.
    mapState->AddToUnlocked("LockedPowers");
    EXPECT_EQ(Available(In::SHOP, Currency::SOFT), (std::vector<std::string>{"Pow1", "Pow3", "PowAlt", "PowLocked"}));
}

// Neither costume group has been unlocked, yet their items are offered, so the lock on groups
// matters to the shop and not here. QuilloFb is left out for its FbConnect restriction of type
// Item.
TEST_F(BuyabilityTest, TheCharacterSelectionOffersHeroCostumesWithoutTheSocialLoginItems) {
    // QuilloCurrencyFb's restriction is keyed FbConnect but is not of type Item: it stays.
    EXPECT_EQ(Available(In::CHARACTER_SELECTION, Currency::SOFT), (std::vector<std::string>{"DuskoHat", "QuilloCurrencyFb"}));
    // No costume is priced in hard currency, so the list is empty whatever the balance.
    EXPECT_TRUE(Available(In::CHARACTER_SELECTION, Currency::HARD).empty());
}

TEST_F(BuyabilityTest, EverywhereSkipsOnlyTheCategoryFilters) {
    // PowLocked and QuilloFb, each dropped by one of the other two views, both appear, as does
    // Door, whose category neither view takes. Ties in position keep table order: Pow1, DuskoHat
    // and Door all have 1. Price and ownership still apply.
    EXPECT_EQ(Available(In::EVERYWHERE, Currency::SOFT),
              (std::vector<std::string>{"Pow1", "DuskoHat", "Door", "QuilloFb", "Pow3", "QuilloCurrencyFb", "PowAlt",
                                        "PowLocked"}));
}

TEST_F(BuyabilityTest, OwnedItemsMixedPricesFreeItemsAndShortBalancesAreNeverOffered) {
    for (In in : {In::SHOP, In::CHARACTER_SELECTION, In::EVERYWHERE}) {
        for (Currency currency : {Currency::SOFT, Currency::HARD}) {
            // PowBoth would be affordable at 1 soft and 1 hard, but a price in two currencies
            // belongs to neither list. PowFree has no price at all, and that does not count as
            // affordable.
            const auto list = Available(in, currency);
            for (const char* never : {"PowBoth", "PowOwned", "PowFree", "PowDear"})
                EXPECT_EQ(std::count(list.begin(), list.end(), never), 0) << never;
        }
    }
    // Buying it is what changes that: once owned, Pow1 is gone.
    ASSERT_TRUE(inventory->IncreaseQuantity("Pow1", 1));
    // One unit bought is enough to remove Pow1, so an item is offered only until it is first
    // owned.
    EXPECT_EQ(Available(In::SHOP, Currency::SOFT), (std::vector<std::string>{"Pow3", "PowAlt"}));
}

TEST_F(BuyabilityTest, SufficiencyTakesTheCostsOrTheAlternativeCosts) {
    // The costs and the alternative costs are each weighed as a whole, and one of them fitting is
    // enough: 500 does not fit in 100, but 20 does.
    EXPECT_TRUE(services->HasSufficientCurrencyForItem(*ItemRow("PowAlt")));
    EXPECT_FALSE(services->HasSufficientCurrencyForItem(*ItemRow("PowDear")));
    // An item without costs counts as not affordable, which is also why free items are missing
    // from the lists.
    EXPECT_FALSE(services->HasSufficientCurrencyForItem(*ItemRow("PowFree")));
    // Two entries of one key are one price: 60 + 60 does not fit in 100.
    ItemConfigData twice;
    twice.costs = {GameElementData::CreateCurrency(Currency::SOFT, 60), GameElementData::CreateCurrency(Currency::SOFT, 60)};
    EXPECT_FALSE(services->HasSufficientCurrencyForItem(twice));
}

TEST_F(BuyabilityTest, AnyItemAvailableAsksTheNamedCurrencyOrEitherForAnyOther) {
    EXPECT_TRUE(services->AnyItemAvailableToBuy(In::CHARACTER_SELECTION, Currency::SOFT));
    EXPECT_FALSE(services->AnyItemAvailableToBuy(In::CHARACTER_SELECTION, Currency::HARD));
    // Tests is neither SOFT nor HARD, so either currency may give the answer. Here soft does,
    // through DuskoHat at 40.
    EXPECT_TRUE(services->AnyItemAvailableToBuy(In::CHARACTER_SELECTION, Currency::Tests));
    // With the soft balance gone, only the 10 hard remain. That buys no costume, but it covers
    // PowHard at 5 in the shop.
    ASSERT_TRUE(currencies->DecreaseCurrency(Currency::SOFT, 100));
    EXPECT_FALSE(services->AnyItemAvailableToBuy(In::CHARACTER_SELECTION, Currency::Tests));
    EXPECT_TRUE(services->AnyItemAvailableToBuy(In::SHOP, Currency::Tests));  // PowHard for caps
}

// The rows hold near misses on purpose: restrictions of two types with the same key, a cost keyed
// HARD that is not a currency, and a door whose id does not follow the others.
class TokensTest : public ItemServicesTest {
protected:
    void SetUp() override {
        ItemServicesTest::SetUp();
        Rows("item_config",
             nlohmann::json::array({Item("SummonDusko", "Tokens", 1), Item("FbConnect", "Markers", 1),
                                    Item("GoldHat", "DuskoCostumes", 2, {{"restrictions", {Element(1, "FbConnect", 1)}}}),
                                    Item("Cape", "QuilloCostumes", 1,
                                         {{"restrictions", {Element(0, "FbConnect", 1), Element(1, "FbConnect", 1)}}}),
                                    Item("Plain", "Powerup", 1),
                                    Item("CorridorDoor2", "Doors", 2,
                                         {{"costs", {Element(1, "HARD", 99), SoftCost(50), HardCost(7), HardCost(8)}}}),
                                    Item("CorridorDoor3", "Doors", 3, {{"costs", {SoftCost(50)}}}),
                                    Item("Gate", "Doors", 4, {{"costs", {HardCost(3)}}})}));
        // Quillo is written first but has the higher index, so the order of the results shows that
        // groups are visited by index.
        Rows("item_group_config",
             nlohmann::json::array({Group("Quillo", "QuilloCostumes", 2, {"Cape", "Plain"}),
                                    Group("Dusko", "DuskoCostumes", 1, {"GoldHat", "Cape", "Missing"})}));
        Start();
    }
};

TEST_F(TokensTest, SummonTokensAreSpentAddedAndToppedUpForTheTutorial) {
    struct Case {
        int owned;
        int after;
    };
    // The tutorial tops the tokens up to 3 and takes none away: 2 becomes 3, while 5 stays 5.
    for (const Case c : {Case{0, 3}, Case{2, 3}, Case{3, 3}, Case{5, 5}}) {
        ASSERT_TRUE(inventory->SetQuantity("SummonDusko", c.owned));
        services->AddDuskoTokensForTutorial();
        EXPECT_EQ(services->GetQuantityForItem("SummonDusko"), c.after) << c.owned;
    }
    // This goes on from the last case, which left 5 tokens: one spent makes 4, and two added make
    // 6.
    EXPECT_TRUE(services->SpendSummonDusko());
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 4);
    EXPECT_TRUE(services->AddSummonDusko(2));
    // The stored state is read here, not the model, so the change must have been saved. Each entry
    // is a pair of the quantity and the use flag.
    EXPECT_EQ(StoredInventory()["SummonDusko"][0], 6);
    EXPECT_EQ(services->GetQuantityForItem("Nothing"), 0);
    // Spending below zero is refused by the inventory.
    ASSERT_TRUE(inventory->SetQuantity("SummonDusko", 0));
    services->SpendSummonDusko();
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), 0);
}

TEST_F(TokensTest, TheSocialConnectMarkerIsAddedOnceAndInUse) {
    EXPECT_TRUE(services->SetFbConnected());
    EXPECT_EQ(StoredInventory()["FbConnect"], nlohmann::json::parse("[1,true]"));
    // The second call adds nothing and still returns true, so the result says that the marker is
    // in use, not that it was added just now.
    EXPECT_TRUE(services->SetFbConnected());
    EXPECT_EQ(inventory->GetQuantity("FbConnect"), 1);
    // A marker row put out of use (a disconnected login) is not switched back here.
    ASSERT_TRUE(inventory->SetItemUnUsed("FbConnect"));
    // The entry is still there with its quantity but out of use, so nothing is added and the
    // answer is false.
    EXPECT_FALSE(services->SetFbConnected());
}

// GoldHat counts once and Cape twice under Dusko, then Cape twice again under Quillo, which makes
// five. Both of Cape's restrictions count although their types differ, so here the key decides,
// unlike in the character selection.
TEST_F(TokensTest, ItemsWithTheSocialRestrictionAreListedPerRestrictionAndGroup) {
    // Groups by index (Dusko first), items in group order; Cape has two such
    // restrictions and sits in both groups; Missing has no catalogue row.
    EXPECT_EQ(Ids(services->GetAllItemsWithFbConnectedRestriction()),
              (std::vector<std::string>{"GoldHat", "Cape", "Cape", "Cape", "Cape"}));
    EXPECT_TRUE(services->HasFbConnectedRestriction(*ItemRow("GoldHat")));
    EXPECT_FALSE(services->HasFbConnectedRestriction(*ItemRow("Plain")));
    // The record carries the restriction itself, but no catalogue row has its id, so there is
    // nothing to find.
    ItemConfigData stranger;
    stranger.id = "Stranger";
    stranger.restrictions = {GameElementData::CreateItem("FbConnect", 1)};
    // The catalogue's row decides, not the record passed in.
    EXPECT_FALSE(services->HasFbConnectedRestriction(stranger));
}

// For CorridorDoor2 the entry of 99 is keyed HARD but is not a currency, and the 50 is soft. The
// first real hard cost is 7, and the 8 after it is neither added nor preferred.
TEST_F(TokensTest, ADoorOpensForItsFirstHardCurrencyCostInCaps) {
    struct Case {
        const char* id;
        int caps;
    };
    // The answer -1 stands for no price in caps. CorridorDoor3 has only a soft cost, and
    // CorridorDoor9 and the empty id have no row. Gate has a hard cost of 3 and shares the Doors
    // category, yet that is not enough to make it a corridor door.
    for (const Case c : {Case{"CorridorDoor2", 7}, Case{"CorridorDoor3", -1}, Case{"Gate", -1},
                         Case{"CorridorDoor9", -1}, Case{"", -1}})
        EXPECT_EQ(services->GetCapsCostForUnlockingCorridorDoor(c.id), c.caps) << c.id;
}

}  // namespace
}  // namespace Zintar::testing
