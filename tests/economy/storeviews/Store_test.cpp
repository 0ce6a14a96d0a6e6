// The game context's second purchase service on a real game database: group
// levels bought with coins, free claims with their social pages, rewarded
// videos and packs.
#include "economy/storeviews/Store.h"

#include <gtest/gtest.h>

#include "../general/GeneralFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar::testing {
namespace {

// Runs the Store class against a stored game database, with its models and services assigned by
// hand instead of injected. Begin stores the coins, starts the services and builds the store, so a
// test calls it before anything else. Results are then read from the models or back from the
// stored state, while `changes` counts how often the currency signal was raised, once for each
// balance changed.
class StoreTest : public GeneralServicesTest {
protected:
    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The costs are picked for their edge cases: Speed1 and Freebie have none, Speed3 lists
        // SOFT twice so that its costs must be added up, and FollowTwitter mixes two currencies.
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Speed1"}, {"category", "Powerup"}, {"index", 1}},
                 {{"id", "Speed2"}, {"category", "Powerup"}, {"index", 2}, {"costs", {Currency("SOFT", 100)}}},
                 {{"id", "Speed3"},
                  {"category", "Powerup"},
                  {"index", 3},
                  {"costs", {Currency("SOFT", 60), Currency("SOFT", 60)}}},
                 {{"id", "Speed4"}, {"category", "Powerup"}, {"index", 4}, {"costs", {Currency("HARD", 2)}}},
                 {{"id", "FollowFb"}, {"costs", {Currency("SOFT", 20)}}},
                 {{"id", "LikeFb"}, {"costs", {Currency("SOFT", 20)}}},
                 {{"id", "FollowInstagram"}, {"costs", {Currency("SOFT", 20)}}},
                 {{"id", "FollowTwitter"}, {"costs", {Currency("SOFT", 20), Currency("HARD", 1)}}},
                 {{"id", "Freebie"}},
                 {{"id", "Hat"}, {"costs", {Currency("SOFT", 10)}}},
                 {{"id", "Scarf"}, {"costs", {Currency("SOFT", 30)}}},
             }));
        Rows("item_group_config",
             nlohmann::json::array(
                 {{{"id", "Speed"},
                   {"type", 1},
                   {"items", {"Speed1", "Speed2", "Speed3", "Speed4"}},
                   {"properties", {Property("upgradeable", "")}}},
                  {{"id", "Winter"}, {"type", 0}, {"items", {"Hat", "Scarf"}}}}));
        // Speed1 starts as the group's current level, so a test can see whether a purchase takes
        // over its place or leaves it alone.
        ASSERT_TRUE(db->SyncState("inventoryState",
                                  R"({"items":[{"itemConfigId":"Speed1","quantity":1,"inUse":true}]})"));
    }
    // With 0 coins no currency state is written. It may run more than once in a test, each time
    // with a new balance and a new store, as the loop over uncovered levels does.
    void Begin(int coins) {
        if (coins > 0) {
            ASSERT_TRUE(db->SyncState("currencyState",
                                      nlohmann::json{{"currencies", {Currency("SOFT", coins)}}}.dump()));
        }
        Start();
        store = std::make_shared<Store>();
        store->itemConfigModel = items;
        store->itemGroupConfigModel = groups;
        store->inventoryStateModel = inventory;
        store->currencyStateModel = currencies;
        store->currencyStateChanged = changed;
        store->itemServices = itemServices;
    }
    // Dereferences the group without a check, so the "Speed" row from SetUp has to be there.
    bool BuyLevel(const std::string& itemId) { return store->Buy(*groups->GetGroup("Speed"), itemId); }

    std::shared_ptr<Store> store;
};

TEST_F(StoreTest, ALevelBoughtWithCoinsBecomesTheGroupsCurrentLevel) {
    Begin(150);
    EXPECT_TRUE(BuyLevel("Speed2"));
    // 150 - 100 = 50, read back from what was stored.
    EXPECT_EQ(StoredBalances(), (nlohmann::json{{"SOFT", 50}}));
    // Each pair is the quantity and the in-use flag. Speed1 is still owned after the upgrade but
    // no longer in use, so the group has one current level.
    EXPECT_EQ(StoredInventory(), (nlohmann::json{{"Speed1", {1, false}}, {"Speed2", {1, true}}}));
    EXPECT_EQ(changes, 1);
}

TEST_F(StoreTest, ACurrencyLabelRefreshedOnTheSignalShowsEachNewBalance) {
    Begin(150);
    auto* label = engine::SceneObject::Create("Coins")->AddComponent<engine::Text>();
    std::vector<std::string> shown;
    // The listener reads the balance while the signal is being raised, so the model must hold the
    // new amount before it raises the signal.
    changed->AddListener([&] {
        label->text = std::to_string(currencies->GetCurrencyAmount(Zintar::Currency::SOFT));
        shown.push_back(label->text);
    });
    ASSERT_TRUE(BuyLevel("Speed2"));
    ASSERT_TRUE(store->ClaimFree("FollowTwitter"));
    // 150 - 100 gives 50, and the claim's SOFT cost adds 20 for 70. Its HARD cost raises the
    // signal once more with the coins unchanged, hence the second 70.
    EXPECT_EQ(shown, (std::vector<std::string>{"50", "70", "70"})) << "the hard credit raises it too";
    EXPECT_EQ(label->text, "70");
}

TEST_F(StoreTest, ALevelThatTheBalancesDoNotCoverIsNeitherGrantedNorCharged) {
    struct Case {
        const char* item;
        int coins;
        const char* why;
    };
    // With 100 coins each of Speed3's costs of 60 is covered when looked at alone, so this row
    // fails if the costs are checked one by one and not as a sum.
    for (const Case& c : {Case{"Speed2", 99, "one coin short"},
                          Case{"Speed3", 100, "two costs of 60 need 120 together"},
                          Case{"Speed4", 500, "no hard currency at all"}}) {
        Begin(c.coins);
        // The count runs on through the fixture, so it is cleared after Begin to cover the
        // purchase alone.
        changes = 0;
        EXPECT_FALSE(BuyLevel(c.item)) << c.why;
        EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), c.coins) << c.why;
        EXPECT_FALSE(inventory->HasItem(c.item)) << c.why;
        EXPECT_TRUE(inventory->ItemInUse("Speed1")) << c.why;
        EXPECT_EQ(changes, 0) << c.why;
    }
}

TEST_F(StoreTest, ALevelWithoutCostsIsUpgradedButNotReportedAsBought) {
    Begin(0);
    // Taken out of use first, so that the upgrade has something visible to change.
    ASSERT_TRUE(inventory->SetItemUnUsed("Speed1"));
    // The return value tells whether something was paid, not whether the level was granted: Speed1
    // is put in use and its quantity goes from 1 to 2 although the call answers false.
    EXPECT_FALSE(BuyLevel("Speed1"));
    EXPECT_TRUE(inventory->ItemInUse("Speed1"));
    EXPECT_EQ(inventory->GetQuantity("Speed1"), 2);
}

TEST_F(StoreTest, AFreeClaimOpensItsPageEveryTimeAndCreditsOnlyOnce) {
    struct Case {
        const char* item;
        const char* page;
    };
    Begin(0);
    // A reference to the growing list, so the size noted in each round marks where that item's
    // pages begin.
    const auto& opened = engine::Application::OpenedURLs();
    for (const Case& c : {Case{"FollowFb", "https://www.facebook.com/zintargames"},
                          Case{"LikeFb", "https://www.facebook.com/zintargames"},
                          Case{"FollowInstagram", "https://www.instagram.com/zintargames"},
                          Case{"FollowTwitter", "https://twitter.com/zintargames"}}) {
        const int before = currencies->GetCurrencyAmount("SOFT");
        const std::size_t pages = opened.size();
        EXPECT_TRUE(store->ClaimFree(c.item)) << c.item;
        // The item's costs work as the reward here: 20 coins are added, not taken.
        EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), before + 20) << c.item;
        EXPECT_TRUE(inventory->ItemInUse(c.item)) << c.item;
        EXPECT_FALSE(store->ClaimFree(c.item)) << c.item << " is owned now";
        EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), before + 20) << c.item;
        // Two claims give two openings of the same page, though the second one credits nothing.
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(pages), opened.end()),
                  (std::vector<std::string>{c.page, c.page}))
            << c.item;
    }
    // Four claims of 20 make 80 coins, and FollowTwitter adds the single HARD.
    EXPECT_EQ(StoredBalances(), (nlohmann::json{{"SOFT", 80}, {"HARD", 1}}));
    // Three items with one cost and one item with two: 3 + 2 = 5. The refused second claims add
    // none.
    EXPECT_EQ(changes, 5) << "one per credited cost";

    const std::size_t pages = opened.size();
    // As with a level without costs, the item is still added and put in use although the answer is
    // false.
    EXPECT_FALSE(store->ClaimFree("Freebie")) << "no costs to credit";
    EXPECT_TRUE(inventory->ItemInUse("Freebie"));
    EXPECT_EQ(opened.size(), pages) << "other items open no page";
}

TEST_F(StoreTest, ARewardedVideoCreditsTheItemsCosts) {
    Begin(0);
    EXPECT_TRUE(store->GetRewardVideo("FollowTwitter"));
    EXPECT_EQ(StoredBalances(), (nlohmann::json{{"SOFT", 20}, {"HARD", 1}}));
    // One for SOFT and one for HARD. Unlike a free claim, the video leaves the inventory as it
    // was.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(store->GetRewardVideo("Freebie"));
    EXPECT_FALSE(inventory->HasItem("FollowTwitter")) << "nothing is added";
}

TEST_F(StoreTest, APackIsBoughtItemByItem) {
    Begin(35);
    // 35 - 10 leaves 25, less than the scarf's 30. The hat bought before that point is kept and
    // its price is not returned, so a false answer can still mean that part of the pack was
    // bought.
    EXPECT_FALSE(store->BuyPack("Winter")) << "the scarf is not covered after the hat";
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 25);
    EXPECT_TRUE(inventory->HasItem("Hat"));
    EXPECT_FALSE(inventory->HasItem("Scarf"));

    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, 100));
    EXPECT_TRUE(store->BuyPack("Winter"));
    // 25 + 100 = 125, less 10 and 30 makes 85. The hat is charged again and becomes the second
    // one, since a pack does not skip items already owned.
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 85);
    EXPECT_EQ(inventory->GetQuantity("Hat"), 2);
    EXPECT_EQ(inventory->GetQuantity("Scarf"), 1);

    engine::LogCapture log;
    EXPECT_FALSE(store->BuyPack("Nothing"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Store.BuyPack - no item group with items has the id Nothing"));
}

}  // namespace
}  // namespace Zintar::testing
