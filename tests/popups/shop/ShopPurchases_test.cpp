// What a tap on a shop row buys, over a real catalogue and a scripted store:
// the power-up upgrade with its star stamp, single-use items, bundles with
// their owned marks and doors, the rewarded video granted exactly once, and
// the notice after every answer.
#include <gtest/gtest.h>

#include "ShopWorld.h"

namespace Zintar::testing {
namespace {

// Buys from shop rows and checks what follows each answer. A tap reaches the scripted store
// manager, which records the call and leaves it pending until the test calls Answer; the shop then
// updates the row, inventory, doors and notices. Videos take another path: the tap records a
// request, and the test dispatches the ad result itself. Notices are compared as "result group
// currency", so one without a currency ends in a space.
struct ShopPurchases : ShopWorld {
    void Catalogue() {
        // Items with costs are paid in game currency, and those with an iapConfigId through the
        // store. The ids tie the tables together: groups list item ids, and Video's itemTypeKey
        // names the reward row.
        Rows("item_config",
             nlohmann::json::array(
                 {ShopItem("Invis1", "Powerup", 1, {{"costs", {Currency("SOFT", 100)}}}),
                  ShopItem("Invis2", "Powerup", 2, {{"costs", {Currency("SOFT", 200)}}}),
                  ShopItem("MysteryBox", "Single Use", 1, {{"costs", {Currency("HARD", 3)}}}),
                  ShopItem("Freeze", "Single Use", 1,
                           {{"costs", {Currency("SOFT", 10)}}, {"properties", {Property("showCounterLabel", "yes")}}}),
                  ShopItem("Coins500", "Boost", 1, {{"costs", {Currency("HARD", 2)}}}),
                  ShopItem("Video", "RewardVideo", 1, {{"itemType", 2}, {"itemTypeKey", "videoReward"}}),
                  ShopItem("RemoveAds", "Store", 1, {{"iapConfigId", "noads"}}),
                  ShopItem("CorridorDoor2", "Doors", 1, {{"iapConfigId", "door2"}}),
                  ShopItem("CorridorDoor3", "Doors", 2, {{"iapConfigId", "door3"}}),
                  ShopItem("AllClassesUnlockCost", "Cost", 3, {{"itemType", 3}, {"iapConfigId", "alldoors"}})}));
        // The door group holds the two doors and also AllClassesUnlockCost, the item that carries
        // the bundle's price and stands for owning it.
        Rows("item_group_config",
             nlohmann::json::array({ShopGroup("Invisibility", "Powerup", 1, {"Invis1", "Invis2"}, 1, true),
                                    ShopGroup("MysteryBox", "Single Use", 1, {"MysteryBox"}),
                                    ShopGroup("Freezes", "Single Use", 2, {"Freeze"}),
                                    ShopGroup("Coins", "Boost", 1, {"Coins500"}),
                                    ShopGroup("Videos", "RewardVideo", 1, {"Video"}),
                                    ShopGroup("NoAds", "Store", 1, {"RemoveAds"}),
                                    ShopGroup("CorridorDoors", "CorridorDoors", 1,
                                              {"CorridorDoor2", "CorridorDoor3", "AllClassesUnlockCost"}, 0)}));
        // These 150 SOFT are the amount that a tap on the video row must request.
        Rows("reward_item_config", nlohmann::json::array({{{"id", "videoReward"}, {"rewards", {Currency("SOFT", 150)}}}}));
    }
    // The catalogue is written after the base set-up and before a test calls Start or Open, so the
    // shop is built from these rows.
    void SetUp() override {
        ShopWorld::SetUp();
        Catalogue();
    }
};

TEST_F(ShopPurchases, AnUpgradeStampsTheNewStarShakesTheRowAndShowsNoNotice) {
    Start();
    mapState->AddToUnlocked("Invisibility");
    auto currencyChanges = changes;
    Open();
    auto& row = RowOf("Invisibility");
    // Invoking the button's own event, not the handler, also proves that the row was wired to it.
    row.buyButton->onClick.Invoke();
    EXPECT_EQ(storeManager->calls, (std::vector<std::string>{"group Invisibility"}));
    EXPECT_TRUE(shop->contactingStoreOverlay->activeSelf()) << "covered while pending";

    // The star is enlarged before the answer, so that its return to scale 1 can only come from the
    // stamp animation.
    auto* star = row.fullUpgradeStars[0].Get();
    star->transform().SetLocalScale({2, 2, 2});
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_FALSE(shop->contactingStoreOverlay->activeSelf());
    EXPECT_TRUE(notices.empty());
    EXPECT_GT(changes, currencyChanges);
    EXPECT_TRUE(mapState->IsTutorialFirstPowerupUpgradeShown()) << "the first Invisibility level ends the tutorial";
    EXPECT_EQ(FullStars(row), 1);
    EXPECT_EQ(row.sceneObject().name(), "Invis2") << "refilled with the next level";
    EXPECT_EQ(shop->UpdaterSteps(), (std::vector<std::string>{"Idle", "StampStarEffect"}));

    // Enough frames for the stamp to finish; its step must then be gone, leaving Idle alone.
    Frames(40);
    EXPECT_FLOAT_EQ(star->transform().localScale().x, 1);
    EXPECT_EQ(shop->UpdaterSteps(), (std::vector<std::string>{"Idle"})) << "the stamp left the list after its star";
}

// The currency in the notice comes from the item's cost: SOFT for Invis1, HARD for MysteryBox.
// Items sold through the store have no such cost, so their notices end with an empty currency.
TEST_F(ShopPurchases, EveryFailedAnswerReachesTheNoticeWithTheLackingCurrency) {
    Start();
    mapState->AddToUnlocked("Invisibility");
    Open();
    const std::pair<std::function<void()>, std::string> taps[] = {
        {[&] { shop->OnClickHandlerBuyInStore("Invisibility", "Invis1"); }, "InsufficientCurrency Invisibility SOFT"},
        {[&] { shop->OnClickHandlerBuyInStore("MysteryBox", "MysteryBox"); }, "InsufficientCurrency MysteryBox HARD"},
        {[&] { shop->OnClickHandlerBuyInStore("Coins", "Coins500"); }, "InsufficientCurrency Coins HARD"},
        {[&] { shop->OnClickHandlerBuyInStore("NoAds", "RemoveAds"); }, "InsufficientCurrency NoAds "},
        {[&] { shop->OnClickHandlerBuyInStore("CorridorDoors", ""); }, "InsufficientCurrency CorridorDoors "},
    };
    // Cleared on each pass so that the comparison sees one tap's notice; the requested popups are
    // not cleared and add up to five.
    for (const auto& [tap, notice] : taps) {
        notices.clear();
        tap();
        storeManager->Answer(BuyItemResultCode::InsufficientCurrency);
        EXPECT_EQ(notices, (std::vector<std::string>{notice}));
        EXPECT_FALSE(shop->contactingStoreOverlay->activeSelf()) << notice;
    }
    EXPECT_FALSE(RowOf("CorridorDoors").onCheckmark->activeSelf()) << "a failed bundle keeps its mark";
    EXPECT_FALSE(inventory->HasItem("RemoveAds"));
    ASSERT_EQ(modality->added.size(), 5u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/Map/ShopNotificationPopup");
    EXPECT_TRUE(modality->added[0].overriding && modality->added[0].stacking);

    // When the notice closes on a lacking currency, the store opens on it.
    Signal<BuyNotificationPopupAnimationOutFinished>()->Dispatch(BuyItemResultCode::InsufficientCurrency, "HARD");
    EXPECT_EQ(shop->pressedTab, ShopTabs::STORE);
    EXPECT_FLOAT_EQ(shop->scrollNormalizedPosition.y, 0);
}

// What follows a success depends on the group: a mystery box sends its signal and shows no notice,
// while Freezes updates its counter label and shows one.
TEST_F(ShopPurchases, SingleUseItemsFollowUpByGroup) {
    std::vector<std::string> boxes;
    Signal<OpenMysteryBoxSignal>()->AddListener(
        [&](std::shared_ptr<ItemConfigData> item) { boxes.push_back(item ? item->id : "none"); });
    Open();
    shop->OnClickHandlerBuyInStore("MysteryBox", "MysteryBox");
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_EQ(boxes, (std::vector<std::string>{"MysteryBox"}));
    EXPECT_TRUE(notices.empty()) << "the box opens instead of the notice";

    shop->OnClickHandlerBuyInStore("Freezes", "Freeze");
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_EQ(RowOf("Freezes").quantityLabel->text, "YOU HAVE: 1");
    // A success notice names the paying currency too, here SOFT from the cost of 10.
    EXPECT_EQ(notices, (std::vector<std::string>{"Success Freezes SOFT"}));
}

TEST_F(ShopPurchases, AWatchedVideoGrantsItsCoinsOnceAndAnUnwatchedOneNothing) {
    Open();
    shop->OnClickHandlerBuyInStore("Videos", "Video");
    EXPECT_EQ(videoRequests, (std::vector<std::string>{"SOFT 150"}));
    EXPECT_FALSE(shop->contactingStoreOverlay->activeSelf()) << "no overlay for a video";

    // The enum is qualified because the catalogue helper is also called Currency.
    auto reward = GameElementData::CreateCurrency(Zintar::Currency::SOFT, 150);
    Signal<RewardedAdResultSignal>()->Dispatch(false, reward);
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(notices.empty());
    Signal<RewardedAdResultSignal>()->Dispatch(true, GameElementData::CreateItem("Hat", 1));
    EXPECT_TRUE(grants.empty()) << "only currencies are granted";

    // The third result is the first that is both watched and a currency. Comparing the whole list
    // makes a second grant fail the test.
    Signal<RewardedAdResultSignal>()->Dispatch(true, reward);
    EXPECT_EQ(grants, (std::vector<std::string>{"SOFT 150"}));
    // The notice says FreeVideo, not the group id Videos.
    EXPECT_EQ(notices, (std::vector<std::string>{"Success FreeVideo "}));

    network->OnProbeResult(false);
    shop->OnClickHandlerBuyInStore("Videos", "Video");
    EXPECT_EQ(videoRequests.size(), 1u) << "offline: nothing requested";
}

TEST_F(ShopPurchases, ABundleMarksItselfOwnedAndOpensItsDoors) {
    Open();
    auto& row = RowOf("CorridorDoors");
    // The row shows the price of AllClassesUnlockCost, not that of a single door.
    EXPECT_EQ(row.priceLabel->text, "$alldoors");
    row.buyButton->onClick.Invoke();
    EXPECT_EQ(storeManager->calls, (std::vector<std::string>{"group CorridorDoors"}));
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_TRUE(row.onCheckmark->activeSelf());
    EXPECT_FALSE(row.buyButton->sceneObject().activeSelf());
    EXPECT_TRUE(inventory->HasItem("AllClassesUnlockCost"));
    // Only the two doors are opened; the bundle's own item goes to the inventory and is not
    // treated as a door.
    EXPECT_EQ(doors, (std::vector<std::string>{"CorridorDoor2", "CorridorDoor3"}));
    EXPECT_TRUE(mapState->DoorIsUnlocked("CorridorDoor3"));
    EXPECT_EQ(notices, (std::vector<std::string>{"Success CorridorDoors "}));
}

// One door is owned through the inventory and the other through the map state, so the refresh has
// to accept either kind of proof. It then adds the bundle item itself.
TEST_F(ShopPurchases, OwningEveryDoorMarksTheDoorBundleOnTheNextRefresh) {
    Open();
    auto& row = RowOf("CorridorDoors");
    ASSERT_FALSE(row.onCheckmark->activeSelf());
    ASSERT_TRUE(inventory->IncreaseQuantity("CorridorDoor2", 1));
    mapState->AddToUnlockedDoors("CorridorDoor3");
    shop->RefreshAllItems();
    EXPECT_TRUE(row.onCheckmark->activeSelf());
    EXPECT_TRUE(inventory->HasItem("AllClassesUnlockCost"));
    EXPECT_TRUE(storeManager->calls.empty()) << "without a purchase";
}

// Offline, the tap ends early with neither a store call nor a notice. A store that throws still
// yields a notice, without any Answer, and the overlay must come down again.
TEST_F(ShopPurchases, InAppPathsNeedTheNetworkAndReportAThrowingStoreAsAFailedPurchase) {
    Open();
    network->OnProbeResult(false);
    shop->OnClickHandlerBuyInStore("NoAds", "RemoveAds");
    shop->OnClickHandlerBuyInStore("CorridorDoors", "");
    EXPECT_TRUE(storeManager->calls.empty());
    EXPECT_TRUE(notices.empty());

    network->OnProbeResult(true);
    storeManager->throwOnCall = true;
    shop->OnClickHandlerBuyInStore("NoAds", "RemoveAds");
    EXPECT_EQ(notices, (std::vector<std::string>{"InAppPurchaseFailed NoAds "}));
    EXPECT_FALSE(shop->contactingStoreOverlay->activeSelf());

    // The same purchase then succeeds, which shows that the exception left nothing pending to
    // block the next tap.
    storeManager->throwOnCall = false;
    notices.clear();
    shop->OnClickHandlerBuyInStore("NoAds", "RemoveAds");
    storeManager->Answer(BuyItemResultCode::Success);
    EXPECT_TRUE(inventory->HasItem("RemoveAds"));
    EXPECT_EQ(notices, (std::vector<std::string>{"Success NoAds "}));
}

}  // namespace
}  // namespace Zintar::testing
