// In-app purchases against the scripted billing, reported on later frames:
// success, cancel, failure, a busy billing, the waiting popup, no-ads, packs
// bought in-app through the store or reported without it, restores and the
// "restoredPurchases" preference.
#include <gtest/gtest.h>

#include <vector>

#include "StoreWorld.h"
#include "platform/engine/PlayerPrefs.h"

namespace Zintar::testing {
namespace {

// Drives the store's in-app path from purchase request to granted item. SetUp writes a small
// catalogue, and each test then calls Start, scripts the billing, asks for a purchase or restore,
// and steps frames. The scripted billing reports only inside a frame, so checks before Frame see
// the waiting state and checks after it see the grant, the caller's answer and the signals. An
// outcome has to be queued before Buy, because billing takes it from the script at the moment of
// the request.
class InAppTest : public StoreWorld {
protected:
    // Start is left to each test, so a test can still add catalogue rows before the game starts.
    void SetUp() override {
        StoreWorld::SetUp();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        Rows("iap_config", nlohmann::json::array({Product("CoinsIAP", "com.coins"), Product("NoAds", "com.noads", true),
                                                  Product("MegaIAP", "com.mega"), Product("SpareIAP", "com.spare")}));
        // Coins500 is a currency item: buying it adds its quantity, 500, to the HARD balance and
        // leaves nothing in the inventory. NoAdsItem has no such type and is kept as an owned
        // item.
        Rows("item_config",
             nlohmann::json::array({
                 {{"id", "Coins500"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 500}, {"iapConfigId", "CoinsIAP"}},
                 {{"id", "NoAdsItem"}, {"iapConfigId", "NoAds"}},
                 {{"id", "Sword"}, {"quantity", 1}},
                 {{"id", "Shield"}, {"quantity", 2}},
                 {{"id", "Gems"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 20}},
                 {{"id", "MegaCost"}, {"itemType", 3}, {"quantity", 1}, {"iapConfigId", "MegaIAP"}},
             }));
        // The pack has no product of its own in this row. Its MegaCost member names MegaIAP, which
        // is how buying the pack ends up requesting com.mega.
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "Mega"}, {"type", 0}, {"items", {"Sword", "Gems", "MegaCost", "Shield"}}}}));
    }
    // The default of -1 tells a preference never written apart from a stored 0 or 1.
    static int RestoredPref() { return engine::PlayerPrefs::GetInt("restoredPurchases", -1); }
    // Counts commands still waiting for billing: 1 while a purchase or restore is under way, back
    // to 0 once its outcome has been handled.
    std::size_t HeldCommands() const { return main->commandBinder().HeldCommandCount(); }
};

TEST_F(InAppTest, ASuccessfulPurchaseIsAnsweredOnTheFrameBillingReportsIt) {
    Start();
    // Set to 1 beforehand so that the 0 read below can only come from the purchase request
    // clearing it.
    engine::PlayerPrefs::SetInt("restoredPurchases", 1);
    std::vector<PurchaseIAPResultCode> done;
    Get<IAPPurchaseDoneSignal>()->AddListener(
        [&done](const std::shared_ptr<PurchaseIAPResult>& r) { done.push_back(r->result); });
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    auto answer = Buy("Coins500");  // no costs: AutoDetect buys in-app
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(billing->purchaseRequests, (std::vector<std::string>{"com.coins"}));
    EXPECT_TRUE(store->IsPurchaseInProgress());
    // Cleared at the request already, before billing has reported any outcome.
    EXPECT_EQ(RestoredPref(), 0);
    EXPECT_EQ(HeldCommands(), 1u);
    EXPECT_FALSE(modality->IsModalPresent());  // Android shows no waiting popup
    EXPECT_TRUE(log.Contains("PurchaseInAppItemCommand: PurchaseInAppItemCommand.Execute of CoinsIAP"));

    Frame();
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Success);
    ASSERT_NE((*answer)->purchaseIAPResult, nullptr);
    // The result carries the billing product id, not the item id Coins500 that the caller asked
    // for.
    EXPECT_EQ((*answer)->purchaseIAPResult->purchasedItem.id, "com.coins");
    EXPECT_EQ(done, (std::vector<PurchaseIAPResultCode>{PurchaseIAPResultCode::Success}));
    EXPECT_EQ(Balance("HARD"), 500);
    EXPECT_FALSE(inventory->HasItem("Coins500"));
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 1);
    EXPECT_EQ(HeldCommands(), 0u);
    EXPECT_TRUE(settings->EligibleForPromotion());
    EXPECT_TRUE(settings->ShowingAds());
    EXPECT_EQ(banner->hides, 0);
    EXPECT_TRUE(log.Contains("IAPPurchasedCommand: IAP id: com.coins"));
    EXPECT_TRUE(log.Contains("IAPPurchasedCommand: DidPurchaseNoAds - itemHasIAP:True, isNoAdsIAP:False"));
}

TEST_F(InAppTest, ACancelledOrFailedPurchaseGrantsNothingStopsTheSequenceAndStillAnswers) {
    Start();
    for (auto code : {PurchaseIAPResultCode::Cancelled, PurchaseIAPResultCode::Failed}) {
        SCOPED_TRACE(ToString(code));
        // Without clearing, the failure line logged for Cancelled would also satisfy the check for
        // Failed.
        log.Clear();
        std::shared_ptr<PurchaseIAPResult> done;
        const auto id = Get<IAPPurchaseDoneSignal>()->AddListener(
            [&done](const std::shared_ptr<PurchaseIAPResult>& r) { done = r; });
        billing->NextPurchase(code, BillerErrors::PAYMENT_DECLINED);
        auto answer = Buy("Coins500", CurrencyType::HardCurrency);
        Frame();
        ASSERT_TRUE(answer->has_value());
        // Both codes give the caller the same store result; only the nested billing result tells a
        // cancel from a failure.
        EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::InAppPurchaseFailed);
        ASSERT_NE((*answer)->purchaseIAPResult, nullptr);
        EXPECT_EQ((*answer)->purchaseIAPResult->result, code);
        EXPECT_EQ((*answer)->purchaseIAPResult->error, BillerErrors::PAYMENT_DECLINED);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->result, code);
        EXPECT_TRUE(log.Contains("IAPPurchasedCommand: Purchase failed"));
        // The listener holds a reference to this pass's local variable, so it has to go before the
        // pass ends, or the next dispatch would write to a dead object.
        Get<IAPPurchaseDoneSignal>()->RemoveListener(id);
    }
    EXPECT_EQ(Balance("HARD"), 0);
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 0);
    EXPECT_FALSE(settings->EligibleForPromotion());
    EXPECT_EQ(HeldCommands(), 0u);
}

TEST_F(InAppTest, OnlyOnePurchaseRunsAtATime) {
    Start();
    // Nothing is scripted, so billing keeps this purchase in progress until Finish is called.
    auto first = Buy("Coins500");
    auto second = Buy("NoAdsItem");
    // The refusal is answered inside Buy, with no frame needed, and the request never reaches
    // billing.
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ((*second)->resultCode, BuyItemResultCode::Error);
    EXPECT_TRUE(log.Contains("StoreManager: .PurchaseItemByIAP - Purchase is in progress - ignoring new purchase "
                             "request for item : NoAdsItem"));
    EXPECT_EQ(billing->purchaseRequests.size(), 1u);
    // Without an outcome the first one keeps waiting, frame after frame.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(first->has_value());
    // Finish only schedules the outcome; the following frame reports it, for the product first
    // asked for.
    billing->Finish(PurchaseIAPResultCode::Success);
    Frame();
    EXPECT_EQ((*first)->resultCode, BuyItemResultCode::Success);
    EXPECT_FALSE(store->IsPurchaseInProgress());
    // Once it has ended, the next purchase may start.
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    auto third = Buy("NoAdsItem");
    EXPECT_EQ(billing->purchaseRequests.size(), 2u);
    Frame();
    EXPECT_EQ((*third)->resultCode, BuyItemResultCode::Success);
}

TEST_F(InAppTest, TheWaitingPopupShowsOnTheIPhoneAndInTheEditorUnlessTheParameterSaysNo) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* parameter;  // null: no row
        bool shown;
    };
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, nullptr, false},
        {engine::RuntimePlatform::IPhonePlayer, nullptr, true},
        {engine::RuntimePlatform::EditorLinux, nullptr, true},
        {engine::RuntimePlatform::LinuxPlayer, nullptr, false},
        {engine::RuntimePlatform::IPhonePlayer, "false", false},
        {engine::RuntimePlatform::EditorLinux, "true", true},
    };
    Start();
    auto parameters = Get<GeneralParameterConfigModel>();
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Application::PlatformName(c.platform) + " " + (c.parameter ? c.parameter : "-"));
        // Removes the row of the previous case, so that a null parameter really means no row.
        Sql(Local(), "DELETE FROM general_parameter_config");
        if (c.parameter)
            Rows("general_parameter_config",
                 nlohmann::json::array({{{"id", "ShouldShowWaitingModal"}, {"type", "bool"}, {"value", c.parameter}}}));
        // The model was loaded at Start, so changed rows count only after another Load.
        parameters->Load();
        engine::Application::SetPlatform(c.platform);
        // A cancel ends each case without granting anything, leaving billing free for the next
        // one.
        billing->NextPurchase(PurchaseIAPResultCode::Cancelled);
        auto answer = Buy("Coins500");
        EXPECT_EQ(modality->IsModalPresent(), c.shown);
        if (c.shown) {
            EXPECT_EQ(modality->ModalName(), "WaitForPurchaseModal");
        }
        Frame();
        ASSERT_TRUE(answer->has_value());
        // The answer is due after the first frame; the popup is required to be gone only after
        // this second one.
        Frame();
        EXPECT_FALSE(modality->IsModalPresent());
    }
}

TEST_F(InAppTest, TheNoAdsProductTurnsAdsOffHidesTheBannerAndMakesThePlayerEligible) {
    Start();
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    auto answer = Buy("NoAdsItem");
    Frame();
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Quantity("NoAdsItem"), 1);
    EXPECT_FALSE(settings->ShowingAds());
    EXPECT_EQ(banner->hides, 1);
    EXPECT_TRUE(settings->EligibleForPromotion());
    EXPECT_TRUE(log.Contains("IAPPurchasedCommand: DidPurchaseNoAds - itemHasIAP:True, isNoAdsIAP:True"));
    EXPECT_TRUE(log.Contains("IAPPurchasedCommand: PurchaseNoAdsCommand of ItemConfigData: Id: NoAdsItem"));
}

TEST_F(InAppTest, ASuccessForAProductWithoutAnItemEndsTheWaitWithErrorAndGrantsNothing) {
    Rows("iap_config", nlohmann::json::array({Product("OrphanIAP", "com.orphan")}));
    Start();
    // Two ways to find no item: com.unknown has no iap_config row at all, while com.orphan has one
    // that no item refers to.
    for (const char* reported : {"com.unknown", "com.orphan"}) {
        SCOPED_TRACE(reported);
        // The third argument replaces the product billing reports, although the request itself is
        // for com.coins.
        billing->NextPurchase(PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, reported);
        auto answer = Buy("Coins500");
        Frame();
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                                 std::string("IAPPurchasedCommand: Could not find item config id for iap + ") + reported));
    }
    // Another product than the one asked for: granted on its own, but not this caller's success.
    billing->NextPurchase(PurchaseIAPResultCode::Success, BillerErrors::NO_ERROR, "com.noads");
    auto answer = Buy("Coins500");
    Frame();
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Error);
    EXPECT_EQ(Quantity("NoAdsItem"), 1);
    EXPECT_EQ(Balance("HARD"), 0);
    // The single run belongs to com.noads; the two reports without an item added none.
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 1);
    EXPECT_EQ(HeldCommands(), 0u);
}

TEST_F(InAppTest, AnInAppPackBoughtThroughTheStoreGrantsEachItemOnce) {
    Start();
    // A starting balance shows that the pack adds to it: 3 + 20 = 23, where a double grant would
    // give 43.
    Give("HARD", 3);
    billing->NextPurchase(PurchaseIAPResultCode::Success);
    auto answer = BuyGroup("Mega");
    EXPECT_EQ(billing->purchaseRequests, (std::vector<std::string>{"com.mega"}));
    EXPECT_FALSE(answer->has_value());
    Frame();
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->resultCode, BuyItemResultCode::Success);
    EXPECT_EQ(Quantity("Sword"), 1);
    EXPECT_EQ(Quantity("Shield"), 2);
    EXPECT_EQ(Balance("HARD"), 23);
    EXPECT_FALSE(inventory->HasItem("Gems"));
    // The pack-cost item is recorded as owned, the shop's mark of a bought pack.
    EXPECT_EQ(Quantity("MegaCost"), 1);
    EXPECT_EQ(Balance("soft"), 0);
}

TEST_F(InAppTest, APackReportedOrRestoredWithoutTheStoreArrivesWholeAndOnce) {
    Start();
    // No purchase was requested, so no caller is waiting and the grant has to come from the report
    // alone.
    billing->ReportOnNextFrame("com.mega");
    Frame();
    EXPECT_EQ(Quantity("Sword"), 1);
    EXPECT_EQ(Quantity("Shield"), 2);
    EXPECT_EQ(Balance("HARD"), 20);
    EXPECT_EQ(Quantity("MegaCost"), 1);
    // One run for the whole pack, not one for each of its items.
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 1);

    // Confirmed and consumable: a restore does not bring it back, nor pay it again.
    billing->NextRestore(true, {"com.mega", "com.noads"});
    Get<RequestRestoreSignal>()->Dispatch();
    Frame();
    EXPECT_EQ(Quantity("Sword"), 1);
    EXPECT_EQ(Quantity("Shield"), 2);
    EXPECT_EQ(Balance("HARD"), 20);
    EXPECT_EQ(Quantity("MegaCost"), 1);
    EXPECT_EQ(Quantity("NoAdsItem"), 0);
    EXPECT_EQ(AfterPurchaseCommand::Runs(), 1);
}

TEST_F(InAppTest, ARestoreWaitsForBillingAndMarksThePreferenceWhateverItsOutcome) {
    Start();
    // Three frames: the count goes 3, 2, 1 over the first two, which keep the command held, and
    // the third reports the failure.
    billing->NextRestore(false, {}, 3);
    Get<RequestRestoreSignal>()->Dispatch();
    EXPECT_EQ(billing->restoreRequests, 1);
    EXPECT_TRUE(billing->IsRestoreInProgress());
    EXPECT_EQ(HeldCommands(), 1u);
    EXPECT_TRUE(log.Contains("RequestRestoreCommand: RequestRestoreCommand.Execute - requesting restore"));
    Frame();
    Frame();
    EXPECT_EQ(HeldCommands(), 1u);
    EXPECT_EQ(RestoredPref(), -1);
    Frame();
    EXPECT_EQ(HeldCommands(), 0u);
    // Set to 1 even though this restore reported failure.
    EXPECT_EQ(RestoredPref(), 1);
    EXPECT_TRUE(log.Contains("RequestRestoreCommand: RequestRestoreCommand.OnPurchasesRestored : result"));

    // Stored: a restart reads it; the next purchase clears it.
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(RestoredPref(), 1);
    // No outcome is scripted and no frame follows, so the request alone clears the preference.
    Buy("Coins500");
    EXPECT_EQ(RestoredPref(), 0);
    // Reading again after a second reset shows that the 0 was stored too, not just held in memory.
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(RestoredPref(), 0);
}

}  // namespace
}  // namespace Zintar::testing
