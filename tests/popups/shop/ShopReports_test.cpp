// What the shop reports for a tap, through the real analytics catalogue and
// the real achievement manager: a transaction for every successful purchase
// but a bundle (and at once for a video tap), the bundle achievements of the
// costume bundles, and the scan of the power-ups at their last level after
// every tap.
#include <gtest/gtest.h>

#include "../frame/PopupReports.h"
#include "ShopWorld.h"

namespace Zintar::testing {
namespace {

// The keys handed to Wire at the end of SetUp. The tests below read six of them back through
// Achieved; a test on another achievement should use a key from this list or add its own.
const std::vector<std::string> kAchievements = {"Busted", "See_Through_You", "Smoooth", "McFly", "Hyper",
                                                "Power_Cheater", "New_Look", "Lookin_Good", "High_Class_Cheater"};

// SetUp writes the catalogue first, then calls Start, then Wire, and only then touches mapState.
// Open calls Start a second time, and what a test stored in between, such as the levels given by
// Own, is still there afterwards.
struct ShopReports : WithReports<ShopWorld> {
    void SetUp() override {
        WithReports<ShopWorld>::SetUp();
        nlohmann::json items = nlohmann::json::array();
        // Five levels for each power-up, with the price rising by level: Pizza1 to Pizza5 cost 100
        // to 500 SOFT and Invis1 to Invis5 cost 50 to 250. The 50 of Invis1 is the amount the
        // transaction test expects.
        for (int level = 1; level <= 5; ++level) {
            items.push_back(ShopItem("Pizza" + std::to_string(level), "Powerup", level,
                                     {{"costs", {Currency("SOFT", 100 * level)}}}));
            items.push_back(ShopItem("Invis" + std::to_string(level), "Powerup", level,
                                     {{"costs", {Currency("SOFT", 50 * level)}}}));
        }
        // One item for each kind of report. Coins500 carries a quantity, which its transaction
        // repeats as 500 where the others say 1. RemoveAds has no costs, only a store product id,
        // so its transaction is expected with an amount of 0 in CASH.
        for (const auto& item :
             {ShopItem("Freeze", "Single Use", 1, {{"costs", {Currency("SOFT", 10)}}}),
              ShopItem("Coins500", "Boost", 1, {{"costs", {Currency("HARD", 2)}}, {"quantity", 500}, {"itemType", 1}}),
              ShopItem("Video", "RewardVideo", 1, {{"itemType", 2}, {"itemTypeKey", "videoReward"}}),
              ShopItem("RemoveAds", "Store", 1, {{"iapConfigId", "noads"}}),
              ShopItem("Costume1", "DuskoCostumes", 1),
              ShopItem("AllCostumesUnlockCost", "Cost", 2, {{"itemType", 3}, {"iapConfigId", "allcostumes"}})})
            items.push_back(item);
        Rows("item_config", items);
        // The two power-up groups list their items in level order, so the fifth id is the last
        // level the scan looks for. AllCostumesUnlock passes 0 as its type, which makes it a
        // bundle; the groups that leave the type out get 1.
        Rows("item_group_config",
             nlohmann::json::array({ShopGroup("Pizza", "Powerup", 1, {"Pizza1", "Pizza2", "Pizza3", "Pizza4", "Pizza5"}, 1, true),
                                    ShopGroup("Invisibility", "Powerup", 2, {"Invis1", "Invis2", "Invis3", "Invis4", "Invis5"}, 1, true),
                                    ShopGroup("Freezes", "Single Use", 1, {"Freeze"}),
                                    ShopGroup("Coins", "Boost", 1, {"Coins500"}),
                                    ShopGroup("Videos", "RewardVideo", 1, {"Video"}),
                                    ShopGroup("NoAds", "Store", 1, {"RemoveAds"}),
                                    ShopGroup("AllCostumesUnlock", "Store", 2, {"Costume1", "AllCostumesUnlockCost"}, 0)}));
        Rows("reward_item_config", nlohmann::json::array({{{"id", "videoReward"}, {"rewards", {Currency("SOFT", 150)}}}}));
        Rows("map_config", nlohmann::json::array({{{"id", "Default"}, {"levelNames", {"L1", "L2"}}, {"unlocks", {{"1", "Pizza"}, {"2", "Invisibility"}}}}}));
        Start();
        Wire(kAchievements);
        // Both power-ups are unlocked here, so the tests can tap their rows without finishing a
        // level first.
        mapState->AddToUnlocked("Pizza");
        mapState->AddToUnlocked("Invisibility");
    }
    // Rebuilds the list from the recorder on every call, so it holds the transactions since
    // recorder->events was last cleared, in the order they were recorded.
    std::vector<nlohmann::json> Transactions() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : recorder->Of("transaction")) out.push_back(Transaction(e));
        return out;
    }
    // Gives one of each level from 1 up to and including the given one: Own("Invis", 4) adds
    // Invis1 to Invis4 and leaves Invis5 to be bought. It skips the store, so no purchase is
    // involved.
    void Own(const std::string& prefix, int levels) {
        for (int level = 1; level <= levels; ++level) inventory->IncreaseQuantity(prefix + std::to_string(level), 1);
    }
};

TEST_F(ShopReports, EverySuccessfulPurchaseButABundleIsReportedAsATransactionOfItsFirstCost) {
    Open();
    struct Case {
        std::string group, item;
        nlohmann::json transaction;
    };
    const Case cases[] = {
        {"Invisibility", "Invis1", TransactionJson("Invis1", 1, "Item", 50, "COIN")},
        {"Freezes", "Freeze", TransactionJson("Freeze", 1, "Item", 10, "COIN")},
        {"Coins", "Coins500", TransactionJson("Coins500", 500, "Currency", 2, "CASH")},
        {"NoAds", "RemoveAds", TransactionJson("RemoveAds", 1, "Item", 0, "CASH")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Without this the transaction of the case before would still be in the recorder, and the
        // comparison with a list of exactly one would fail from the second case on.
        recorder->events.clear();
        shop->OnClickHandlerBuyInStore(c.group, c.item);
        EXPECT_TRUE(Transactions().empty()) << "nothing before the answer";
        // The tap only queues the purchase in the scripted store. Answer grants the item and
        // resolves the promise, and that is when the shop reports.
        storeManager->Answer(BuyItemResultCode::Success);
        EXPECT_EQ(Transactions(), (std::vector<nlohmann::json>{c.transaction}));
    }

    // Failed answers and bundles report no transaction.
    recorder->events.clear();
    shop->OnClickHandlerBuyInStore("Freezes", "Freeze");
    storeManager->Answer(BuyItemResultCode::InsufficientCurrency);
    // The bundle is tapped by its group alone, with an empty item id. Its answer is Success, so
    // the empty list at the end shows that the bundle itself is left out, not that the purchase
    // failed.
    shop->OnClickHandlerBuyInStore("AllCostumesUnlock", "");
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_TRUE(Transactions().empty());
}

TEST_F(ShopReports, AVideoTapIsReportedAtOnceAndItsWatchedResultAsAVideo) {
    Open();
    shop->OnClickHandlerBuyInStore("Videos", "Video");
    EXPECT_EQ(Transactions(), (std::vector<nlohmann::json>{TransactionJson("Video", 1, "Reward", 0, "CASH")}));
    EXPECT_TRUE(recorder->Of("rvWatched").empty());
    // The scripted ads only say whether an ad is ready, so the test sends the watched result
    // itself. The recorder is not cleared in between: the one transaction counted below is still
    // that of the tap.
    Signal<RewardedAdResultSignal>()->Dispatch(true, GameElementData::CreateCurrency(Zintar::Currency::SOFT, 150));
    ASSERT_EQ(recorder->Of("rvWatched").size(), 1u);
    EXPECT_EQ(Transactions().size(), 1u) << "the result is no second transaction";
}

TEST_F(ShopReports, TheCostumeBundleAdvancesItsThreeAchievementsOnlyWhenBought) {
    Open();
    shop->OnClickHandlerBuyInStore("AllCostumesUnlock", "");
    storeManager->Answer(BuyItemResultCode::InAppPurchaseFailed);
    for (const char* key : {"New_Look", "Lookin_Good", "High_Class_Cheater"}) EXPECT_EQ(Achieved(key), 0) << key;
    EXPECT_FALSE(mapState->IsTutorialFirstOpenCharacterSelectionShown());

    // The same bundle is bought again after the failure. Since the failed answer left the three
    // counts at 0, the values below come from this one purchase: 1, 3 and 7.
    shop->OnClickHandlerBuyInStore("AllCostumesUnlock", "");
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_EQ(Achieved("New_Look"), 1);
    EXPECT_EQ(Achieved("Lookin_Good"), 3);
    EXPECT_EQ(Achieved("High_Class_Cheater"), 7);
    EXPECT_TRUE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
}

TEST_F(ShopReports, EveryTapAdvancesThePowerupsAtTheirLastLevelAndAllOfThemThePowerCheater) {
    // Must come before the first tap, because the scan reads the inventory as it stands at that
    // moment: Pizza is whole with five levels, Invis is one short.
    Own("Pizza", 5);
    Own("Invis", 4);
    Open();
    shop->OnClickHandlerBuyInStore("Freezes", "Freeze");
    EXPECT_EQ(Achieved("Hyper"), 1) << "before the answer";
    EXPECT_EQ(Achieved("See_Through_You"), 0) << "level 4 is not the last";
    EXPECT_EQ(Achieved("Power_Cheater"), 0);
    storeManager->Answer(BuyItemResultCode::Success);

    // Buying the last level of Invisibility: that tap counts Pizza once more,
    // the next tap counts both and the power cheater.
    shop->OnClickHandlerBuyInStore("Invisibility", "Invis5");
    storeManager->Answer(BuyItemResultCode::Success);
    ASSERT_TRUE(inventory->HasItem("Invis5"));
    EXPECT_EQ(Achieved("Hyper"), 2);
    EXPECT_EQ(Achieved("See_Through_You"), 0) << "the scan ran before the answer";
    // The group does not exist, so nothing is bought, yet the scan runs. It now finds Invis5 from
    // the earlier answer: Hyper goes from 2 to 3, See_Through_You from 0 to 1, and with both
    // power-ups complete Power_Cheater gets its first count.
    shop->OnClickHandlerBuyInStore("NoSuchGroup", "");
    EXPECT_EQ(Achieved("Hyper"), 3) << "a tap on an unknown row counts too";
    EXPECT_EQ(Achieved("See_Through_You"), 1);
    EXPECT_EQ(Achieved("Power_Cheater"), 1);
}

}  // namespace
}  // namespace Zintar::testing
