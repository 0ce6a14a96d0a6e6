// The buy-item and restore buttons on scene objects, stepped frame by frame
// over the real store and billing commands: prices and button states from
// billing's answers, clicks online and offline, purchases and restores
// reported on later frames, and the stored "restoredPurchases".
#include <gtest/gtest.h>

#include "StoreViewsFixture.h"
#include "platform/engine/Application.h"

namespace Zintar::testing {
namespace {

// Steps the store's buttons over one shared catalogue, in which item ids lead through iap_config
// rows to the product ids that billing knows. A button joins its context in the frame stepped by
// the fixture's BuyButton or RestoreButton, so billing's facts and the ads switch must be set
// before that call. A tap runs the view's OnClick at once, while the scripted billing answers on a
// later frame, so tests look at the button both before and after Frame(). The restore tests derive
// from this fixture to use the same products beside their own button.
class BuyItemButtonTest : public StoreViewsTest {
protected:
    void SetUp() override {
        StoreViewsTest::SetUp();
        // Coins has costs and no iapConfigId, so it is paid from the player's balance. The other
        // four name an iap_config row and go to billing.
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Gems"}, {"iapConfigId", "Gems"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 50}},
                 {{"id", "Hero"}, {"iapConfigId", "Hero"}},
                 {{"id", "Ghost"}, {"iapConfigId", "Ghost"}},
                 {{"id", "Coins"}, {"costs", {Cost("SOFT", 10)}}},
                 {{"id", "NoAds"}, {"iapConfigId", "NoAds"}},
             }));
        Rows("iap_config", nlohmann::json::array({Product("Gems", "com.zintar.gems"), Product("Hero", "com.zintar.hero"),
                                                  Product("Ghost", "com.zintar.ghost"),
                                                  Product("NoAds", "com.zintar.noads", true)}));
        // StartViews creates `products`, so the prices and the non-consumable set can be filled in
        // only after it.
        StartViews();
        // Ghost's product is left out on purpose: GetLocalizedPriceString then returns an empty
        // text, the case of a product billing cannot price.
        products->prices = {{"com.zintar.gems", "$1.99"}, {"com.zintar.hero", "$4.99"}, {"com.zintar.noads", "$2.99"}};
        // These are product ids, not item ids. Gems is absent, so IsConsumable answers true for it
        // and owning it must not disable its button.
        products->nonConsumable = {"com.zintar.hero", "com.zintar.ghost", "com.zintar.noads"};
    }
    // A button whose click is bound to the view by name, as a scene binds it.
    BuyItemButtonView* TappableBuyButton(const std::string& itemId, bool hideOnPurchase = false) {
        auto* view = BuyButton(itemId, hideOnPurchase);
        view->sceneObject().GetComponent<engine::Button>()->onClick.AddPersistentListener(*view, "OnClick");
        return view;
    }
    // Invokes the event without stepping a frame, so a test can check the state between the click
    // and billing's answer.
    static void Tap(BuyItemButtonView* view) { view->sceneObject().GetComponent<engine::Button>()->onClick.Invoke(); }
};

TEST_F(BuyItemButtonTest, PriceAndStateFollowBillingTheItemAndTheAdsSwitch) {
    struct Case {
        const char* item;
        bool hideOnPurchase;
        // A product id, as IsPurchased looks products up by that and not by the catalogue's item
        // id.
        const char* ownedProduct;
        bool adsOff;
        // A "-" is the text BuyButton puts in the label beforehand, so such a row expects that no
        // price replaced it.
        const char* price;
        bool interactable;
        bool shown;
        const char* why;
    };
    // The two sources of "bought" differ in the label. Hero owned in billing keeps "-", while
    // NoAds with the ads switched off still shows "$2.99", because its product is not in `owned`;
    // both buttons end up not interactable.
    for (const Case& c : {
             Case{"Gems", false, "com.zintar.gems", false, "$1.99", true, true, "a consumable never disables"},
             Case{"Hero", false, "", false, "$4.99", true, true, "not bought yet"},
             Case{"Hero", false, "com.zintar.hero", false, "-", false, true, "bought: no price, not interactable"},
             Case{"Hero", true, "com.zintar.hero", false, "-", false, false, "bought and hidden"},
             Case{"Ghost", false, "", false, "-", true, true, "billing has no price text"},
             Case{"Coins", false, "", false, "-", true, true, "not sold for real money"},
             Case{"NoAds", false, "", true, "$2.99", false, true, "ads are off though billing does not report it"},
             Case{"NoAds", true, "", true, "$2.99", false, false, "ads are off, hidden"},
             Case{"NoAds", false, "", false, "$2.99", true, true, "ads still shown"},
         }) {
        // The rows share one fixture, so ownership and the ads switch are set anew each time;
        // otherwise the NoAds row with adsOff true would also disable the button of the row after
        // it.
        products->owned.clear();
        if (*c.ownedProduct) products->owned.insert(c.ownedProduct);
        ASSERT_TRUE(settings->SetNoAds(c.adsOff));
        auto* view = BuyButton(c.item, c.hideOnPurchase);
        EXPECT_EQ(PriceText(view), c.price) << c.why;
        EXPECT_EQ(Interactable(view), c.interactable) << c.why;
        EXPECT_EQ(Shown(view), c.shown) << c.why;
        // Destruction is completed by the frame, so the old button is gone before the next row's
        // button joins.
        engine::Destroy(&view->sceneObject());
        Frame();
    }
    auto* bare = BuyButton("Hero", false, false);
    // The view finds the product id by way of the item: Hero names the iap_config row Hero, whose
    // product is com.zintar.hero.
    EXPECT_EQ(bare->storeSpecificId_, "com.zintar.hero");
    EXPECT_TRUE(Interactable(bare)) << "no price label is needed";
}

TEST_F(BuyItemButtonTest, AClickBuysWithCoinsThroughTheStore) {
    Give("SOFT", 50);
    auto* view = TappableBuyButton("Coins");
    // Cleared after the button has joined, so that the line found below comes from the tap.
    log.Clear();
    Tap(view);
    EXPECT_TRUE(log.Contains("BuyItemButton itemId:Coins click"));
    EXPECT_EQ(Clicks(), 1u);
    // 50 - 10 = 40, and no frame is stepped: a purchase with coins is complete when the tap
    // returns.
    EXPECT_EQ(Balance("SOFT"), 40);
    EXPECT_EQ(Quantity("Coins"), 1);
    EXPECT_TRUE(Interactable(view));
}

TEST_F(BuyItemButtonTest, AnInAppPurchaseDisablesTheButtonOnlyWhenBillingReportsSuccess) {
    auto* view = TappableBuyButton("Hero", true);
    billing->NextPurchase(PurchaseIAPResultCode::Cancelled);
    Tap(view);
    // The request goes out during the tap and carries the product id, not the item id "Hero".
    EXPECT_EQ(billing->purchaseRequests, (std::vector<std::string>{"com.zintar.hero"}));
    Frame();
    // A cancelled purchase is an answer too, but it grants nothing and leaves the button ready for
    // the second try below.
    EXPECT_TRUE(Interactable(view));
    EXPECT_TRUE(Shown(view));
    EXPECT_FALSE(inventory->HasItem("Hero"));

    billing->NextPurchase(PurchaseIAPResultCode::Success);
    Tap(view);
    EXPECT_TRUE(Interactable(view)) << "nothing changes before billing reports";
    Frame();
    EXPECT_TRUE(inventory->HasItem("Hero"));
    EXPECT_FALSE(Interactable(view));
    // Hidden as well as disabled, since this button was made with hideOnPurchase.
    EXPECT_FALSE(Shown(view));
}

TEST_F(BuyItemButtonTest, AnInAppAnswerAfterTheButtonIsGoneIsIgnored) {
    auto* view = TappableBuyButton("Hero");
    billing->NextPurchase(PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, {}, 3);
    Tap(view);
    engine::Destroy(&view->sceneObject());
    // The object is destroyed before billing has answered, and these frames carry the test past
    // the answer. The inventory check then proves that the answer did arrive, without which the
    // test would pass even if nothing had been reported.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(inventory->HasItem("Hero")) << "the purchase itself went through";
}

TEST_F(BuyItemButtonTest, OfflineAClickOnlyShowsTheNoConnectionDialog) {
    Give("SOFT", 50);
    auto* coins = TappableBuyButton("Coins");
    auto* hero = TappableBuyButton("Hero");
    // Both buttons joined while online, so the connection has to be looked up at the click and not
    // remembered from the start.
    network->OnProbeResult(false);
    Tap(coins);
    Tap(hero);
    EXPECT_EQ(dialog->messages, (std::vector<std::string>{"No internet Connection", "No internet Connection"}));
    EXPECT_EQ(Clicks(), 2u) << "the click is still heard";
    EXPECT_EQ(Balance("SOFT"), 50);
    EXPECT_TRUE(billing->purchaseRequests.empty());
}

TEST_F(BuyItemButtonTest, ItRefreshesWhenItsObjectBecomesActiveAndStopsListeningWhenDestroyed) {
    auto* view = BuyButton("Hero");
    const auto restored = Get<PurchasesRestoredSignal>();
    // Counted while the view is already listening, so its destruction must bring the number down
    // by exactly one.
    const std::size_t listeners = restored->ListenerCount();
    view->sceneObject().SetActive(false);
    products->owned.insert("com.zintar.hero");
    // No frame is stepped before the check, so the refresh has to happen within SetActive itself.
    view->sceneObject().SetActive(true);
    EXPECT_FALSE(Interactable(view));

    engine::Destroy(&view->sceneObject());
    Frame();
    EXPECT_EQ(restored->ListenerCount(), listeners - 1);
    // Must reach no destroyed view; a listener left behind would be called here on an object that
    // is gone.
    restored->Dispatch(true);
}

TEST_F(BuyItemButtonTest, AnItemTheCatalogueLacksIsReportedAndNeverBought) {
    log.Clear();
    auto* view = TappableBuyButton("Nope");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "BuyItemButtonView - the catalogue has no item Nope"));
    // The missing item is reported when the button joins, but the button stays usable, and the tap
    // then reports it a second time without asking billing for anything.
    EXPECT_TRUE(Interactable(view));
    Tap(view);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "BuyItemButtonView - nothing to buy: the catalogue has no item Nope"));
    EXPECT_TRUE(billing->purchaseRequests.empty());
}

class RestoreButtonTest : public BuyItemButtonTest {
protected:
    RestoreButtonView* TappableRestoreButton(bool hideOnAndroid = false) {
        auto* view = RestoreButton(hideOnAndroid);
        view->sceneObject().GetComponent<engine::Button>()->onClick.AddPersistentListener(*view, "OnClick");
        return view;
    }
    // This overload hides the base fixture's Tap for buy buttons, so a test here that taps one has
    // to write BuyItemButtonTest::Tap.
    static void Tap(RestoreButtonView* view) { view->sceneObject().GetComponent<engine::Button>()->onClick.Invoke(); }
    static int RestoredPreference() {
        engine::PlayerPrefs::ResetForTests();  // read back what was saved
        // The default of -1 tells a preference that was never stored from a stored 0.
        return engine::PlayerPrefs::GetInt("restoredPurchases", -1);
    }
};

TEST_F(RestoreButtonTest, ASuccessfulRestoreDisablesItAndRefreshesTheBuyButtons) {
    // Created before the restore, so it can only change through a refresh when the restore is
    // reported.
    auto* hero = BuyButton("Hero");
    auto* restore = TappableRestoreButton();
    EXPECT_TRUE(Interactable(restore));
    // Bought on another device: the store restores it.
    ledger->nonConsumables.insert("com.zintar.hero");
    ledger->transactions.push_back({"OLD1", "com.zintar.hero", true});
    billing->NextRestore(true, {"com.zintar.hero"});
    Tap(restore);
    EXPECT_EQ(billing->restoreRequests, 1);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(Interactable(restore)) << "nothing changes before billing reports";
    Frame();
    EXPECT_FALSE(Interactable(restore));
    // `owned` stays empty in this test, so IsPurchased can answer true only from the results the
    // script has reported.
    EXPECT_FALSE(Interactable(hero)) << "the restored product counts as bought";
    EXPECT_TRUE(inventory->HasItem("Hero"));
    EXPECT_EQ(RestoredPreference(), 1);
    // RestoredPreference has just dropped the values held in memory, so the new button starts from
    // the saved 1.
    EXPECT_FALSE(Interactable(RestoreButton())) << "a later button starts disabled";
}

TEST_F(RestoreButtonTest, AFailedRestoreLeavesItUsableUntilTheNextButtonIsCreated) {
    auto* restore = TappableRestoreButton();
    billing->NextRestore(false);
    Tap(restore);
    Frame();
    // The mark is saved as 1 even for a failed restore, yet the present button keeps working; the
    // mark takes effect when the next button is created.
    EXPECT_TRUE(Interactable(restore));
    EXPECT_EQ(RestoredPreference(), 1) << "a restore that ended, whatever its result";
    EXPECT_FALSE(Interactable(RestoreButton()));

    // A purchase started since clears the mark again.
    auto* gems = TappableBuyButton("Gems");
    // Cancelled on purpose: the mark goes back to 0 although nothing was bought.
    billing->NextPurchase(PurchaseIAPResultCode::Cancelled);
    BuyItemButtonTest::Tap(gems);
    Frame();
    EXPECT_EQ(RestoredPreference(), 0);
    EXPECT_TRUE(Interactable(RestoreButton()));
}

TEST_F(RestoreButtonTest, OfflineAClickOnlyShowsTheNoConnectionDialog) {
    auto* restore = TappableRestoreButton();
    network->OnProbeResult(false);
    Tap(restore);
    // Gives the scripted billing a frame in which to answer, so a restore started by mistake would
    // show in the checks below.
    Frame();
    EXPECT_EQ(dialog->messages, (std::vector<std::string>{"No internet Connection"}));
    EXPECT_EQ(billing->restoreRequests, 0);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(Interactable(restore));
}

TEST_F(RestoreButtonTest, HiddenOnAndroidOnlyWhenAskedTo) {
    struct Case {
        engine::RuntimePlatform platform;
        bool hideOnAndroid;
        bool shown;
    };
    for (const Case& c : {Case{engine::RuntimePlatform::Android, true, false},
                          Case{engine::RuntimePlatform::Android, false, true},
                          Case{engine::RuntimePlatform::IPhonePlayer, true, true},
                          Case{engine::RuntimePlatform::EditorLinux, true, true}}) {
        // Set before the button is created, because the view decides whether to hide as it becomes
        // active.
        engine::Application::SetPlatform(c.platform);
        auto* view = RestoreButton(c.hideOnAndroid);
        EXPECT_EQ(Shown(view), c.shown) << engine::Application::PlatformName(c.platform) << " " << c.hideOnAndroid;
        // Holds for the hidden button too: hiding switches the object off and leaves the
        // interactable flag alone.
        EXPECT_TRUE(Interactable(view));
    }
}

}  // namespace
}  // namespace Zintar::testing
