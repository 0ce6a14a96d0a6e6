// The shop's rows, tabs and counters over a real catalogue: which groups get
// rows and where, what an upgrade row says at each level, the currency
// counter, the store tab's scroll, and the starts that reuse the rows.
#include <gtest/gtest.h>

#include "ShopWorld.h"

namespace Zintar::testing {
namespace {

// Catalogue only writes rows, so a test calls it before Start or Open. A test that has to change
// the inventory or the map state before the shop is built calls Start itself in between.
struct ShopRows : ShopWorld {
    void Catalogue() {
        Rows("item_config",
             nlohmann::json::array({ShopItem("Invis1", "Powerup", 1, {{"costs", {Currency("SOFT", 100)}}}),
                                    ShopItem("Invis2", "Powerup", 2, {{"costs", {Currency("SOFT", 200)}}}),
                                    ShopItem("Pizza1", "Powerup", 1, {{"costs", {Currency("SOFT", 50)}}}),
                                    ShopItem("Pizza2", "Powerup", 2, {{"costs", {Currency("SOFT", 60)}}}),
                                    ShopItem("Hat1", "Boost", 1, {{"costs", {Currency("HARD", 5)}}})}));
        // Invisibility is listed before Pizza but has the higher index, so a shop that kept the
        // list order would fail the row order test. Empty has no items and must yield a log line
        // instead of a row.
        Rows("item_group_config",
             nlohmann::json::array({ShopGroup("Invisibility", "Powerup", 2, {"Invis1", "Invis2"}, 1, true),
                                    ShopGroup("Pizza", "Powerup", 1, {"Pizza1", "Pizza2"}, 1, true),
                                    ShopGroup("Empty", "Powerup", 3, {}, 1, true),
                                    ShopGroup("Hats", "Boost", 1, {"Hat1"})}));
    }
};

TEST_F(ShopRows, GroupsGetOneRowEachInIndexOrderPlacedDownTheirContentAndEmptyCategoriesHide) {
    Catalogue();
    Open();
    EXPECT_EQ(Children(powerups), (std::vector<std::string>{"Title", "Pizza1", "Invis1"}))
        << "ascending group index; the row takes the shown item's id";
    EXPECT_EQ(shop->allItems.count("Empty"), 0u) << "a group without items has no row";
    EXPECT_TRUE(log.Contains("Not found items for this group! groupID = Empty"));
    EXPECT_FALSE(store->activeSelf()) << "no \"Store\" group";
    EXPECT_FALSE(singleUse->activeSelf()) << "no \"Single Use\" group";
    EXPECT_TRUE(freeStuff->activeSelf());

    // Inner content: one child (its title) is not counted; rows 100 high.
    auto& first = RowOf("Pizza");
    // Pizza, the first row, starts 15 below the top. The second adds the row height of 100 and two
    // gaps of 15, which gives -130. For two rows the content is 2 * 130 + 25 = 285 high.
    auto& second = RowOf("Invisibility");
    EXPECT_FLOAT_EQ(first.transform().localPosition().y, -15);
    EXPECT_FLOAT_EQ(second.transform().localPosition().y, -(100 + 15 + 15));
    EXPECT_FLOAT_EQ(powerups->GetComponent<engine::RectTransform>()->sizeDelta().y, (100 + 30) * 2 + 25);
}

TEST_F(ShopRows, AnUpgradeRowSaysLockedMaxOrShowsItsPriceWithOneFullStarPerLevel) {
    Catalogue();
    Start();
    // Owning both items of the two-level group is what makes its row a maxed one. Pizza is left
    // without items and not unlocked, so a single opening shows both states.
    ASSERT_TRUE(inventory->IncreaseQuantity("Invis1", 1));
    ASSERT_TRUE(inventory->IncreaseQuantity("Invis2", 1));
    Open();
    auto& maxed = RowOf("Invisibility");
    EXPECT_EQ(maxed.statusLabel->text, ModalPopupShop::MaxLevelText);
    EXPECT_TRUE(maxed.statusLabel->sceneObject().activeSelf());
    EXPECT_FALSE(maxed.buyButton->interactable);
    EXPECT_EQ(FullStars(maxed), 2);
    EXPECT_EQ(maxed.sceneObject().name(), "Invis2") << "the last item of a group owned whole";

    auto& locked = RowOf("Pizza");
    // The 7 comes from the map_config row that ShopWorld::SetUp writes, where level 7 unlocks
    // Pizza.
    EXPECT_EQ(locked.statusLabel->text, "FINISH \n LEVEL 7") << "the level whose gift box unlocks the group";
    EXPECT_FALSE(locked.buyButton->interactable);
    EXPECT_FALSE(locked.priceLabel->sceneObject().activeSelf());

    mapState->AddToUnlocked("Pizza");
    // Refreshing updates the existing row in place, which is why the reference taken before the
    // unlock can still be used for the checks that follow.
    shop->RefreshAllItems();
    EXPECT_TRUE(locked.buyButton->interactable);
    EXPECT_EQ(locked.priceLabel->text, "50");
    EXPECT_TRUE(locked.priceLabel->sceneObject().activeSelf());
    EXPECT_FALSE(locked.statusLabel->sceneObject().activeSelf());
    EXPECT_EQ(FullStars(locked), 0);
}

TEST_F(ShopRows, TheCoinCounterGroupsThousands) {
    Catalogue();
    Open();
    const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    int held = 0;
    for (const auto& [balance, text] : cases) {
        // IncreaseCurrency adds to the balance, so each step passes the difference from what is
        // already held: 0, 999, 1 and then 1233567. The first step also requires an increase of 0
        // to succeed.
        ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, balance - held));
        held = balance;
        // The counter is checked after this signal, so the balance has to be changed before it is
        // sent.
        changed->Dispatch();
        EXPECT_EQ(shop->softCurrencyText->text, text) << balance;
    }
}

TEST_F(ShopRows, TheStoreTabScrollsToTheTopForCoinsAndTheBottomForCash) {
    Catalogue();
    Open(ShopTabs::STORE, "HARD");
    EXPECT_EQ(shop->pressedTab, ShopTabs::STORE);
    // A normalized position of 0 is the bottom of the content and 1 is the top.
    EXPECT_FLOAT_EQ(shop->scrollNormalizedPosition.y, 0);
    EXPECT_TRUE(shop->storePressed->activeSelf());
    // The button of the current tab is hidden and its pressed picture takes its place.
    EXPECT_FALSE(shop->storeButton->sceneObject().activeSelf());
    EXPECT_FALSE(upgrades->activeSelf());
    EXPECT_EQ(shop->scrollContent.Get(), store);

    shop->GoToStoreTab("SOFT");
    EXPECT_FLOAT_EQ(shop->scrollNormalizedPosition.y, 1);
    // Moves to the bottom first, so that a call with an unknown currency name that jumped to the
    // top would be noticed.
    shop->GoToStoreTab("HARD");
    shop->GoToStoreTab("");
    EXPECT_FLOAT_EQ(shop->scrollNormalizedPosition.y, 0) << "another name leaves the position";

    shop->OnClickHandlerSoftCurrencyPlus();
    EXPECT_EQ(ModalPopupShopFlags::ShopOpenedFrom(), "STORE_OPEN_FROM_COIN_BAR");
    shop->OnClickHandlerClose();
    EXPECT_EQ(ModalPopupShopFlags::ShopOpenedFrom(), "MAP");
}

TEST_F(ShopRows, TheShopShowsOnTheSecondFrameAndLaterStartsReuseItsRows) {
    Catalogue();
    // The counter has to exist before Open, or the first showing would be missed.
    auto opened = Count<ShopOpenedSignal>();
    Open();
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(shop->UpdaterSteps(), (std::vector<std::string>{"Idle"})) << "the showing step removed itself";
    auto* row = shop->Row("Pizza");

    // Starts the same shop object again, without building another one. The unchanged row pointer
    // and the three children (title and two rows) prove that the rows were kept.
    Signal<ShopModalStarted>()->Dispatch(ShopTabs::NONE, "");
    Frames(3);
    EXPECT_EQ(*opened, 2);
    EXPECT_EQ(shop->Row("Pizza"), row);
    EXPECT_EQ(Children(powerups).size(), 3u) << "nothing rebuilt";

    // A flagged reload only refreshes: no new showing, the flags cleared.
    mapState->AddToUnlocked("Pizza");
    // The finished sync only sets the reload flag. The next start consumes it: the rows are
    // refreshed, while the requested STORE tab is ignored and ShopOpenedSignal stays at two.
    Signal<ModelSyncCompletedSignal>()->Dispatch();
    EXPECT_TRUE(ModalPopupShopFlags::reloadShop());
    Signal<ShopModalStarted>()->Dispatch(ShopTabs::STORE, "HARD");
    Frames(3);
    EXPECT_EQ(*opened, 2);
    EXPECT_FALSE(ModalPopupShopFlags::reloadShop());
    EXPECT_EQ(shop->pressedTab, ShopTabs::UPGRADES) << "no tab forced on the refresh path";
    EXPECT_TRUE(row->buyButton->interactable) << "refreshed";
    EXPECT_EQ(Children(powerups).size(), 3u);
}

TEST_F(ShopRows, CallToActionMarksFollowWhatTheCoinsCanBuy) {
    Catalogue();
    Start();
    mapState->AddToUnlocked("Pizza");
    Open();
    EXPECT_FALSE(Mark(RowOf("Pizza")));
    // Pizza1 costs exactly 50, so this also covers the boundary: a balance equal to the price is
    // enough for the mark.
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, 50));
    changed->Dispatch();
    EXPECT_TRUE(Mark(RowOf("Pizza")));
    EXPECT_FALSE(Mark(RowOf("Invisibility"))) << "locked";
    // The mark is the first child of the button because Open adds it there before anything else.
    auto* tabMark = &shop->upgradesButton->transform().GetChild(0)->sceneObject();
    EXPECT_FALSE(tabMark->activeSelf()) << "the upgrades tab is the current one";
    // Leaving the upgrades tab is what brings up its mark; the affordable Pizza row has not
    // changed.
    shop->OnClickHandlerStore();
    EXPECT_TRUE(tabMark->activeSelf());
}

}  // namespace
}  // namespace Zintar::testing
