// The SDK billing service over the purchasing stand-in, and the game's
// provider over it: the catalogue, the outcomes and their hub reports, the
// no-ads decision, the local record, and the exactly-once rule (reported with
// the store's transaction id, finished only on the game's confirmation,
// handed over again at the next start when unconfirmed).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../VexaTesting.h"
#include "contracts/vexa/NullBillingService.h"
#include "vexa/billing/InAppPurchase.h"
#include "economy/store/PurchaseIAPResult.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/store/Purchasing.h"
#include "vexa/billing/EngineIAPProvider.h"
#include "vexa/billing/VexaBillingService.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// Seven entries, of which four reach the store: "bundle" is not a known type, one entry has an
// empty iapId and the last is a string instead of an object. A bad entry is skipped on its own and
// the entries around it still load.
constexpr const char* Config = R"({"billing": {"iaps": [
  {"type": "non-consumable", "iapId": "com.game.noads", "id": "NoAds", "noAds": true},
  {"type": "consumable", "iapId": "com.game.gems", "id": "Gems"},
  {"type": "consumable", "iapId": "com.game.no", "id": "Short"},
  {"type": "subscription", "iapId": "com.game.vip", "id": "Vip", "noAds": true},
  {"type": "bundle", "iapId": "com.game.bundle", "id": "Bundle"},
  {"type": "consumable", "iapId": "", "id": "Empty"},
  "not an object"
]}})";

// Records the no-ads calls the service makes on its manager.
struct Manager : IVexaServiceManager {
    // Kept in call order. The tests compare the whole vector, so a repeated or extra call fails
    // them just as a missing one does.
    std::vector<std::string> calls;
    bool Setup(const std::string&, const std::string&) override { return true; }
    IVexaServiceManager* GetImplementation() override { return this; }
    std::optional<std::string> GetStore() override { return std::nullopt; }
    std::optional<std::string> GetAppID() override { return std::nullopt; }
    void SetLanguage(const std::string&) override {}
    void ReportLevel(int) override {}
    void AppIsReady() override {}
    bool OnBackPressed() override { return false; }
    void PurchaseAd() override { calls.push_back("PurchaseAd"); }
    void CancelPurchaseAd() override { calls.push_back("CancelPurchaseAd"); }
    void SetSceneName(const std::string&) override {}
    native::JavaClass* JavaClass() override { return nullptr; }
};

// SetUp builds the service but does not initialise it, so a test can act before the start or
// script the store first. Most tests begin with Start, then drive the service and look at what it
// left in reports, inits, manager.calls and the store.
class Billing : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        // The service keeps its purchase record in PlayerPrefs under IapsKey. Entries left by an
        // earlier test would count as owned and break the exact string comparisons.
        engine::PlayerPrefs::DeleteAll();
        VexaServiceTypes::Register();
        // The service's constructor takes only the manager, so the catalogue can reach it only
        // through this setup, which therefore comes before the service is used.
        ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>(Config)));
        store = std::make_shared<store::ScriptedStore>();
        // Only these two products get a price and a currency. Short and Vip are in the catalogue
        // without a description, so price checks belong on Gems or NoAds.
        store->Describe("com.game.gems", {"$0.99", "Gems", "A bag", "USD", 0.99});
        store->Describe("com.game.noads", {"$2.99", "No ads", "", "USD", 2.99});
        store::Purchasing::UseStore(store);
        hub = VexaEventSystem::Instance();
        hub->onBillingInit.Add([this](int e) { inits.push_back(e); });
        hub->onBillingPurchased.Add([this](const std::any& r) {
            // The hub passes the report as std::any holding a shared_ptr; a cast to any other type
            // would throw. The result is copied out, so later changes to the shared object cannot
            // alter what a test compares.
            reports.push_back(*std::any_cast<std::shared_ptr<PurchaseIAPResult>>(r));
        });
        service = std::make_unique<VexaBillingService>(manager);
    }
    void TearDown() override {
        // The service goes before the store is taken away, so it never outlives the store it was
        // started on.
        service.reset();
        store::Purchasing::UseStore(nullptr);
    }
    void Start() {
        // The store holds its answers until Deliver is called. InitBilling alone leaves the start
        // pending; Deliver then brings the product answer and any purchases still waiting for
        // confirmation.
        service->InitBilling();
        store->Deliver();
    }
    void Buy(const std::string& id) {
        // Runs a purchase to its end. Tests that look at the state between the request and the
        // answer call PurchaseItem and Deliver themselves.
        service->PurchaseItem(id);
        store->Deliver();
    }
    // A restart: the service goes, a new one starts on the same store.
    void Restart() {
        // The old service is destroyed before the new one is made, so two of them never answer the
        // same store delivery.
        service.reset();
        // Only the no-ads calls start afresh, so they show what the new start decided. inits and
        // reports run on across restarts, which is why tests count two reports after one purchase
        // and one restart.
        manager.calls.clear();
        service = std::make_unique<VexaBillingService>(manager);
        Start();
    }

    // The service works on this object, not on a copy, as the recorded calls show. It is declared
    // before the service because members are destroyed in reverse order, so it is still there when
    // the service goes.
    Manager manager;
    std::shared_ptr<store::ScriptedStore> store;
    VexaEventSystem* hub = nullptr;
    std::vector<int> inits;
    std::vector<PurchaseIAPResult> reports;
    std::unique_ptr<VexaBillingService> service;
};

TEST_F(Billing, TheCatalogueTakesValidEntriesAndEitherIdReachesTheProduct) {
    Start();
    EXPECT_TRUE(service->IsInitialised());
    // Zero is the code for a successful start; the failure test further down shows the non-zero
    // ones. The vector also proves that the event was raised once.
    EXPECT_EQ(inits, (std::vector<int>{0}));
    EXPECT_TRUE(log.Contains("Billing::ParseProductType: failed to parse product type - bundle"));
    EXPECT_TRUE(log.Contains("Billing::ReadProductInfo:Adding Product - iapId = com.game.noads, id = NoAds, "
                             "type = non-consumable, noAds = True"));
    EXPECT_EQ(store->Products().size(), 4u);
    // The game's id and the store's id must give the same answers, so every query runs with both.
    for (const char* id : {"Gems", "com.game.gems"}) {
        EXPECT_EQ(service->GetLocalizedPriceString(id), "$0.99") << id;
        EXPECT_EQ(service->GetISOCurrencySymbol(id), "USD") << id;
        EXPECT_DOUBLE_EQ(service->GetPriceInLocalCurrency(id), 0.99) << id;
        EXPECT_TRUE(service->IsConsumable(id)) << id;
    }
    // The translation works one way, from the store's id to the game's id. Passing the game's id
    // gives no value, so a caller cannot use the result without checking it.
    EXPECT_EQ(service->GetMainId("com.game.gems"), "Gems");
    EXPECT_EQ(service->GetMainId("Gems"), std::nullopt);
    // The bundle was dropped while the catalogue was read, so its id is unknown here. An unknown
    // id gives an empty string and a log line, not an exception.
    EXPECT_EQ(service->GetLocalizedPriceString("Bundle"), "");
    EXPECT_TRUE(log.Contains("Billing::GetLocalizedPriceString:Error, cannot find item by id: Bundle"));
    EXPECT_FALSE(service->IsConsumable("com.game.noads"));
}

TEST_F(Billing, BeforeInitialisationNothingStartsAndQueriesAnswerEmpty) {
    service->PurchaseItem("Gems");
    // Delivering after the refused purchase proves that the request was dropped and not queued for
    // later.
    store->Deliver();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(service->IsPurchaseInProgress());
    EXPECT_FALSE(service->IsRestoreInProgress());
    EXPECT_EQ(store->PurchasesStarted(), 0);
    EXPECT_EQ(service->GetLocalizedPriceString("Gems"), "");
    EXPECT_FALSE(service->IsPurchased("Gems"));
    service->RestorePurchases();
    EXPECT_TRUE(log.Contains("Billing::RestorePurchases: FAIL. Not initialized."));
}

TEST_F(Billing, APurchaseIsReportedWithItsTransactionAndFinishedOnlyWhenConfirmed) {
    Start();
    service->PurchaseItem("Gems");
    EXPECT_TRUE(service->IsPurchaseInProgress());
    service->PurchaseItem("NoAds");  // dropped: one at a time
    EXPECT_TRUE(log.Contains("Billing::PurchaseItem:attempted to buy iap while another purchase is in progress. id: NoAds"));
    store->Deliver();
    // One report after two requests: the dropped NoAds request is not picked up once the first
    // purchase ends, so the game has to ask again.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, PurchaseIAPResultCode::Success);
    EXPECT_EQ(reports[0].error, BillerErrors::NO_ERROR);
    // The purchase was asked for as "Gems", but the report names the product by its store id.
    EXPECT_EQ(reports[0].purchasedItem.id, "com.game.gems");
    EXPECT_EQ(reports[0].purchasedItem.currency, "USD");
    EXPECT_EQ(reports[0].transactionId, "txn-1");
    EXPECT_FALSE(service->IsPurchaseInProgress());
    // Reporting a purchase does not finish it. It stays open at the store until ConfirmPurchase is
    // called with this transaction id, and that leaves the game time to save its grant.
    EXPECT_EQ(store->UnconfirmedTransactions(), (std::vector<std::string>{"txn-1"}));
    EXPECT_TRUE(service->IsPurchased("Gems"));

    service->ConfirmPurchase("txn-1");
    EXPECT_TRUE(store->UnconfirmedTransactions().empty());
    EXPECT_EQ(store->FinishedTransactions(), (std::vector<std::string>{"txn-1"}));
    Buy("Gems");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].transactionId, "txn-2");
    // The record gets one entry for each purchase, joined by semicolons and with repeats kept, so
    // two purchases of Gems leave the same id twice.
    EXPECT_EQ(engine::PlayerPrefs::GetString(VexaBillingService::IapsKey), "com.game.gems;com.game.gems");

    service->ClearTransactions();
    EXPECT_FALSE(service->IsPurchased("Gems"));
}

TEST_F(Billing, AnUnconfirmedPurchaseIsReportedAgainAtTheNextStartWithTheSameTransaction) {
    Start();
    Buy("NoAds");
    ASSERT_EQ(reports.size(), 1u);
    // The game stopped before its grant was saved.
    Restart();
    ASSERT_EQ(reports.size(), 2u);
    // The repeated report carries the same transaction id, so the game can tell a second hand-over
    // from a second purchase and grant the item only once.
    EXPECT_EQ(reports[1].transactionId, reports[0].transactionId);
    EXPECT_EQ(reports[1].result, PurchaseIAPResultCode::Success);
    // Being reported again does not count as confirmation; the transaction is still open and would
    // come back at each further start.
    EXPECT_EQ(store->UnconfirmedTransactions().size(), 1u);
    service->ConfirmPurchase(reports[1].transactionId);
    Restart();
    // Once confirmed, the transaction is not handed over again, so the count stays at two after
    // another restart.
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Billing, EachFailureReasonEndsThePurchaseWithItsCodeAndError) {
    using R = store::PurchaseFailureReason;
    // Result and error have to be read together. DuplicateTransaction and SignatureInvalid end as
    // Failed with NO_ERROR, and a cancelled purchase also carries NO_ERROR, so the error alone
    // does not tell success from failure.
    const struct {
        R reason;
        PurchaseIAPResultCode code;
        BillerErrors error;
    } cases[] = {
        {R::PurchasingUnavailable, PurchaseIAPResultCode::Failed, BillerErrors::PURCHASING_UNAVAILABLE},
        {R::ExistingPurchasePending, PurchaseIAPResultCode::Failed,
         BillerErrors::ATTEMPTING_TO_PURCHASE_PRODUCT_WITH_SAME_RECEIPT},
        {R::ProductUnavailable, PurchaseIAPResultCode::Failed, BillerErrors::PRODUCT_UNAVAILABLE},
        {R::UserCancelled, PurchaseIAPResultCode::Cancelled, BillerErrors::NO_ERROR},
        {R::PaymentDeclined, PurchaseIAPResultCode::Failed, BillerErrors::PAYMENT_DECLINED},
        {R::DuplicateTransaction, PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR},
        {R::Unknown, PurchaseIAPResultCode::Failed, BillerErrors::UNKNOWN},
        {R::SignatureInvalid, PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR},
    };
    Start();
    // All reasons run on one service. If a failure left the purchase marked as in progress, the
    // next Buy would be dropped and the final count would fall short of the number of cases.
    for (const auto& c : cases) {
        store->FailNextPurchase(c.reason);
        Buy("Gems");
        // back() on an empty vector is undefined, so the test stops here if no report came.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().result, c.code) << static_cast<int>(c.reason);
        EXPECT_EQ(reports.back().error, c.error) << static_cast<int>(c.reason);
        EXPECT_FALSE(service->IsPurchaseInProgress());
    }
    EXPECT_EQ(reports.size(), std::size(cases));
    EXPECT_FALSE(service->IsPurchased("Gems"));
    EXPECT_TRUE(log.Contains("VexaBillingService::reportPurchaseCampaignResult - sucess - False"));
}

TEST_F(Billing, NoAdsFollowsOwnershipWithExactIds) {
    Start();
    // A start with nothing owned still makes a decision and tells the manager to bring ads back.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"CancelPurchaseAd"}));
    // "com.game.no" is a prefix of "com.game.noads" but not a no-ads product.
    EXPECT_FALSE(service->IsNoAdsItem("Short"));
    EXPECT_TRUE(service->IsNoAdsItem("NoAds"));
    EXPECT_TRUE(service->IsNoAdsItem("com.game.vip"));
    Buy("Short");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"CancelPurchaseAd"}));
    // Confirmed so that the later restart does not hand this purchase over again and blur what
    // caused the no-ads call.
    service->ConfirmPurchase(reports.back().transactionId);
    Buy("NoAds");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"CancelPurchaseAd", "PurchaseAd"}));
    service->ConfirmPurchase(reports.back().transactionId);
    Restart();
    // Both purchases are confirmed, so nothing is handed over at this start. The call comes from
    // the ownership the service finds by itself.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"PurchaseAd"}));
    // A new session decides again.
    manager.calls.clear();
    // Two resumes but one expected call: a plain resume leaves the no-ads state alone.
    service->OnResume(AppLifeCycleResumeState::ALCRS_RESUME);
    service->OnResume(AppLifeCycleResumeState::ALCRS_NEW_SESSION);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"PurchaseAd"}));
}

TEST_F(Billing, ASubscriptionCountsForNoAdsOnlyWhileSubscribed) {
    store::SubscriptionInfo info;
    info.subscribed = store::SubscriptionResult::False;
    store->Subscription("com.game.vip", info);
    Start();
    Buy("Vip");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].purchasedItem.isSubscription);
    EXPECT_TRUE(service->IsPurchased("Vip"));  // it has a receipt
    // A subscription is kept out of the local record, since an entry there would go on counting as
    // owned after the subscription ended.
    EXPECT_EQ(engine::PlayerPrefs::GetString(VexaBillingService::IapsKey), "");
    // The product is marked noAds and has a receipt, yet the only call is the one from the start.
    // For a subscription the store's subscribed state decides.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"CancelPurchaseAd"}));
    auto sub = service->GetSubscriptionInfo("Vip");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->isSubscribed(), SubscriptionItemInfoResult::False);
    // A product that is not a subscription gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(service->GetSubscriptionInfo("Gems"), nullptr);

    info.subscribed = store::SubscriptionResult::True;
    store->Subscription("com.game.vip", info);
    // With the transaction finished there is no new report after the restart, so the PurchaseAd
    // below can come only from the changed subscription state.
    service->ConfirmPurchase(reports[0].transactionId);
    Restart();
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"PurchaseAd"}));
}

TEST_F(Billing, OnAndroidOwnedProductsArriveAsRestoresUntilTheFirstPurchase) {
    Start();
    Buy("NoAds");  // left unconfirmed
    // Switched before the restart so that the new service starts as an Android one. The purchase
    // itself was made on the fixture's default platform.
    AsPlatform(engine::RuntimePlatform::Android);
    Restart();
    EXPECT_TRUE(service->IsRestoreInProgress());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].result, PurchaseIAPResultCode::Success);
    EXPECT_EQ(reports[1].transactionId, reports[0].transactionId);
    EXPECT_TRUE(log.Contains("Billing::ProcessPurchase : IsNoAdsItem=true calling PurchaseAd"));
    // Still the store's until the game confirms it.
    EXPECT_EQ(store->UnconfirmedTransactions().size(), 1u);
    // Restore on Android is the store's own hand-over; asking raises nothing.
    service->RestorePurchases();
    EXPECT_TRUE(log.Contains("Billing::RestorePurchases: FAIL. Not supported on this platform. Current = "));
    service->PurchaseItem("Gems");
    // Asking for a purchase ends the restore phase at once, before the store has answered. From
    // here on a delivery counts as a purchase, not as a restore.
    EXPECT_FALSE(service->IsRestoreInProgress());
}

TEST_F(Billing, InitialisationFailuresReportTheirErrorAndReEnableAds) {
    using R = store::InitializationFailureReason;
    const std::pair<R, int> cases[] = {{R::PurchasingUnavailable, 1}, {R::NoProductsAvailable, 7}, {R::AppNotKnown, 6}};
    // The same service is started again for each reason, so a failed start must not block the next
    // one. The lists are cleared each time to hold only what this attempt raised.
    for (const auto& [reason, error] : cases) {
        store->FailInitialization(reason);
        manager.calls.clear();
        inits.clear();
        Start();
        EXPECT_FALSE(service->IsInitialised());
        EXPECT_EQ(inits, (std::vector<int>{error}));
        EXPECT_EQ(manager.calls, (std::vector<std::string>{"CancelPurchaseAd"}));
    }
    // Taking the scripted failure away lets the same service start normally, without being
    // rebuilt.
    store->FailInitialization(std::nullopt);
    Start();
    EXPECT_TRUE(service->IsInitialised());
}

TEST_F(Billing, TheReceiptCheckNeedsTheStoreAndItsPayload) {
    // For Apple and Amazon any payload will do. A Google receipt is JSON nested in strings:
    // Payload holds "json", which holds "developerPayload", which must contain both is_free_trial
    // and has_introductory_price_trial. Both are false in the accepted case, so their presence
    // counts and not their value. Empty or broken text answers false instead of throwing.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {R"({"Store":"GooglePlay"})", false},
        {R"({"Store":"AppleAppStore","Payload":"x"})", true},
        {R"({"Store":"AmazonApps","Payload":"x"})", true},
        {R"({"Store":"Other","Payload":"x"})", false},
        {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{}\"}"})", false},
        {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"developerPayload\\\":\\\"{\\\\\\\"is_free_trial\\\\\\\":false}\\\"}\"}"})",
         false},
        {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"developerPayload\\\":\\\"{\\\\\\\"is_free_trial\\\\\\\":false,\\\\\\\"has_introductory_price_trial\\\\\\\":false}\\\"}\"}"})",
         true},
        {"not json", false},
    };
    for (const auto& [receipt, ok] : cases)
        EXPECT_EQ(VexaBillingService::CheckIfProductIsAvailableForSubscriptionManager(receipt), ok) << receipt;
}

// The game's provider: hub reports become the game's signals.
TEST_F(Billing, TheProviderRaisesTheSignalsAndForwardsTheConfirmation) {
    service.reset();  // the provider uses the manager's own instance
    ioc::InjectionBinder binder(std::make_shared<ioc::Binder>());
    // The signals are singletons so that the listeners added below sit on the same objects the
    // provider raises. With a new instance for each request the test would hear nothing.
    binder.Bind<PurchasedIAPSignal>().ToSingleton();
    binder.Bind<PurchasesRestoredSignal>().ToSingleton();
    // Both types lead to one singleton, so asking for the interface or for the class gives the
    // same provider.
    binder.Bind<IBillingService, EngineIAPProvider>().To<EngineIAPProvider>().ToSingleton();
    auto provider = std::dynamic_pointer_cast<EngineIAPProvider>(binder.GetInstance<IBillingService>());
    ASSERT_NE(provider, nullptr);
    auto purchased = binder.GetInstance<PurchasedIAPSignal>();
    auto restored = binder.GetInstance<PurchasesRestoredSignal>();
    EXPECT_EQ(provider->purchasedIAPSignal(), purchased);

    std::vector<std::shared_ptr<PurchaseIAPResult>> heard;
    purchased->AddListener([&](const std::shared_ptr<PurchaseIAPResult>& r) { heard.push_back(r); });
    std::vector<bool> restores;
    restored->AddListener([&](bool ok) { restores.push_back(ok); });

    provider->InitBilling();
    store->Deliver();
    EXPECT_TRUE(provider->IsInitialised());
    EXPECT_EQ(provider->GetLocalizedPriceString("com.game.gems"), "$0.99");
    // The scripted failure applies to one purchase only, so the first attempt is cancelled and the
    // second succeeds. Both reach the game through the same signal.
    store->FailNextPurchase(store::PurchaseFailureReason::UserCancelled);
    provider->PurchaseItem("com.game.gems");
    store->Deliver();
    provider->PurchaseItem("com.game.gems");
    store->Deliver();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]->result, PurchaseIAPResultCode::Cancelled);
    EXPECT_EQ(heard[1]->result, PurchaseIAPResultCode::Success);
    // Only the successful purchase leaves a transaction to confirm; the cancelled one leaves none.
    EXPECT_EQ(store->UnconfirmedTransactions().size(), 1u);
    provider->ConfirmPurchase(heard[1]->transactionId);
    EXPECT_TRUE(store->UnconfirmedTransactions().empty());

    // Android refuses a restore request, so the platform is changed first to one where the request
    // reaches the store.
    AsPlatform(engine::RuntimePlatform::IPhonePlayer);
    store->RestoreAnswer(false);
    provider->RestorePurchases();
    store->Deliver();
    // The signal is raised for a failed restore too and carries false, so listeners must read the
    // value and not take the signal itself as success.
    EXPECT_EQ(restores, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

namespace Zintar::testing {
namespace {

TEST(InAppPurchaseKinds, EqualNamesGiveOneInstanceAndNoAdsIsRegistered) {
    // The lookup by name returns the registered instance, so kinds can be compared directly
    // without comparing their names.
    EXPECT_EQ(InAppPurchase::NameToEvent("NoAds"), InAppPurchase::NoAds());
    auto a = InAppPurchase::NameToEvent("Starter");
    EXPECT_EQ(InAppPurchase::NameToEvent("Starter"), a);
    EXPECT_EQ(a->ToString(), "Starter");
    auto all = InAppPurchase::Events();
    // NoAds comes first although "Starter" was looked up before this list was read. New names are
    // added after it.
    EXPECT_EQ(all.front(), InAppPurchase::NoAds());
    EXPECT_NE(std::find(all.begin(), all.end(), a), all.end());
}

TEST(NullBilling, AnswersAsInitialisedWithNoPrices) {
    NullBillingService billing;
    // Reports itself as initialised without any setup, so code that checks this first goes on and
    // gets an empty price, a price of zero and "USD" for any id.
    EXPECT_TRUE(billing.IsInitialised());
    EXPECT_EQ(billing.GetLocalizedPriceString("x"), "");
    EXPECT_EQ(billing.GetISOCurrencySymbol("x"), "USD");
    EXPECT_EQ(billing.GetPriceInLocalCurrency("x"), 0);
}

}  // namespace
}  // namespace Zintar::testing
