// The game on the editor variant with its shipped tables and bindings, end to
// end: the SDK's ad stand-ins under the game's ad commands (session start and
// banners, interstitials, the app shelf, rewarded videos watched, skipped and
// not ready), purchases through the simulated store (success, cancel, every
// failure reason, no-ads, an unconfirmed Android purchase handed over again as
// a restore), every catalogue event as the SDK receives it, and the server
// reports as the local game server receives them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "analytics/service/AnalyticsService.h"
#include "contracts/analytics/IAnalyticsService.h"
#include "core/tasks/RoutineRunner.h"
#include "contracts/economy/StoreSignals.h"
#include "contracts/vexa/IBannerAds.h"
#include "contracts/vexa/IBillingService.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/LocationResult.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/store/PurchaseIAPResult.h"
#include "game-server/server/GameServer.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/engine/UiPointer.h"
#include "platform/native/NativeSdkDriver.h"
#include "platform/store/Purchasing.h"
#include "presentation/settings/SettingsStateModel.h"
#include "root/tables/StartupBindings.h"
#include "server/connection/ConnectionHandler.h"
#include "server/preferences/ZRPreferences.h"
#include "vexa/ads/VexaBannerAdsProvider.h"
#include "vexa/ads/VexaLocationManagerProvider.h"
#include "vexa/ads/VexaRewardedAdsProvider.h"
#include "vexa/config/WelkSettingsData.h"
#include "vexa/monetization/VexaAdDebugViews.h"

namespace Zintar::testing {
namespace {

using Plugins::Vexa::VexaDebugBanner;
using Plugins::Vexa::VexaLocationDebugButtons;
using Plugins::Vexa::VexaRewardedAdsButtons;

// This id is also spelled out in the JSON of the Android restore test. The two have to change
// together, or the start-up there would not know the product.
constexpr const char* Gems = "com.zintar.game.gems50";
constexpr const char* NoAds = "com.zintar.game.noads";

// Puts the startup tables, the fixture's database and a scripted store in place but leaves
// RunStartUp to each test. Some tests first have to write the SDK configuration, choose a
// platform, leave a purchase open or redirect the server.
class PublishingEndToEnd : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The database is handed out through a function, so the bindings read the fixture's db
        // when they ask for it rather than at this line.
        StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
        // Turned on so that start-up shows the session start location in the editor, which the ad
        // and purchase tests close before they go on.
        WelkSettingsData::Instance().IsShowingSessionStartInEditor(true);
        store = std::make_shared<store::ScriptedStore>();
        // The scripted store describes both products with price text, title, description, currency
        // and numeric price.
        store->Describe(Gems, {"$0.99", "Gems", "A bag of 50 gems", "USD", 0.99});
        store->Describe(NoAds, {"$2.99", "No ads", "Removes the ads", "USD", 2.99});
        // Has to happen before a test calls RunStartUp, so that billing finds the scripted store
        // when it starts.
        store::Purchasing::UseStore(store);
    }
    void TearDown() override {
        // The store is taken away before the base fixture tears down, since the test's own store
        // object ends with the fixture.
        store::Purchasing::UseStore(nullptr);
        AnalyticsService::ResetForTests();
        IocTest::TearDown();
    }
    // Resolves from the main context and Game from the game context. A signal must be fetched from
    // the context whose listeners are meant.
    template <class T>
    std::shared_ptr<T> Main() {
        return MainBinder().GetInstance<T>();
    }
    template <class T>
    std::shared_ptr<T> Game() {
        return GameBinder().GetInstance<T>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Finds a button on the rewarded video panel by its caption and presses it through the
    // pointer, so an unpressable button fails. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    static void Press(const char* caption) {
        VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
        ASSERT_NE(buttons, nullptr);
        engine::Button* button = buttons->ButtonNamed(caption);
        ASSERT_NE(button, nullptr) << caption;
        ASSERT_TRUE(engine::UiPointer::Press(*button)) << caption;
    }
    // The location box must exist and be visible, so a call at the wrong moment is noticed instead
    // of passing silently.
    static void CloseBox() {
        VexaLocationDebugButtons* box = VexaLocationDebugButtons::Existing();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsVisible());
        ASSERT_TRUE(engine::UiPointer::Press(*box->CloseButton()));
    }

    // The SDK configuration the game ships (its billing catalogue: no-ads and the gems).
    static void ShipSdkConfiguration() {
        // The content folder comes from the environment, so the test reads the same configuration
        // as the game instead of a copy that could drift from it.
        const char* content = std::getenv("ZINTAR_CONTENT_DIR");
        ASSERT_NE(content, nullptr) << "CTest names the content folder";
        std::ifstream shipped(std::string(content) + "/streaming/vexa.json", std::ios::binary);
        ASSERT_TRUE(shipped.good());
        // The output stream is a temporary and closes at the end of the statement, so the file is
        // complete before start-up reads it. Callers must do this before RunStartUp.
        std::ofstream(engine::StreamingAssets::Path() / "vexa.json", std::ios::binary) << shipped.rdbuf();
    }

    // Shared with Purchasing; the tests keep this pointer to plan failures and to read which
    // transactions were confirmed.
    std::shared_ptr<store::ScriptedStore> store;
};

// One run through all ad kinds, in order: each part relies on the banners being left as the part
// before it left them.
TEST_F(PublishingEndToEnd, AdsRunFromTheSessionStartThroughTheAppShelfToRewardedVideos) {
    // Opened before start-up so that no line of the session start is lost.
    engine::LogCapture log;
    RunStartUp();
    Frames(3);
    auto banners = Main<IBannerAds>();
    // The casts show that the interfaces are bound to the SDK's providers and not to some other
    // implementation, which would make the checks below meaningless.
    ASSERT_NE(std::dynamic_pointer_cast<Publishing::VexaBannerAdsProvider>(banners), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<Publishing::VexaLocationManagerProvider>(Main<ILocationManager>()), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<Publishing::VexaRewardedAdsProvider>(Main<IRewardedAds>()), nullptr);

    // The SDK's ready report starts the session start: the location shows until it is closed,
    // then the banners are asked for.
    VexaLocationDebugButtons* box = VexaLocationDebugButtons::Existing();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Location(), "sessionStart");
    // Banners wait for the location to close; closing the box turns this false into the true
    // expected below.
    EXPECT_FALSE(banners->IsShowing());
    CloseBox();
    EXPECT_TRUE(log.Contains("ShowSessionStartCommand - SessionStart Location closed"));
    EXPECT_TRUE(banners->IsShowing());
    EXPECT_TRUE(VexaDebugBanner::Instance()->IsVisible());

    // The editor skips interstitials and says so with a successful result.
    std::vector<std::shared_ptr<LocationResult>> interstitials;
    Main<InterstitialDoneSignal>()->AddListener([&](const std::shared_ptr<LocationResult>& r) { interstitials.push_back(r); });
    Main<RequestInterstitialSignal>()->Dispatch();
    // The answer is there straight after Dispatch, with no frame in between, so a caller may
    // receive it before its own next statement runs.
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_TRUE(interstitials[0]->success);

    // The app shelf hides the banners while it shows and asks for them again after.
    Main<RequestAppShelfSignal>()->Dispatch();
    // The same box object serves both locations; only its location name changes from
    // "sessionStart" to "moreApps".
    EXPECT_EQ(box->Location(), "moreApps");
    EXPECT_FALSE(banners->IsShowing());
    CloseBox();
    EXPECT_TRUE(banners->IsShowing());

    // Rewarded videos: the game context's result signal carries the outcome; the listener
    // grants, the main context's handler command never runs.
    struct Outcome {
        bool watched;
        std::string key;
    };
    std::vector<Outcome> outcomes;
    // A missing reward is recorded as an empty key, so the listener never dereferences null and
    // the test can still compare the entry.
    Game<RewardedAdResultSignal>()->AddListener([&](bool watched, const std::shared_ptr<GameElementData>& reward) {
        outcomes.push_back({watched, reward ? reward->key : ""});
    });
    auto currency = Main<CurrencyStateModel>();
    // The balance before the videos, compared at the end to show that none of them paid out by
    // itself.
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    auto request = Game<RequestRewardedAdsSignal>();
    // One scripted video: the captions are pressed in order, and watched is the outcome the
    // listener should get.
    struct Video {
        const char* name;
        std::vector<const char*> presses;
        bool watched;
    };
    // The two runs differ only in the middle press, so that press alone decides between a watched
    // and a skipped video. Both end with Close.
    for (const Video& video : {Video{"watched", {"Will Show", "Should Reward", "Close"}, true},
                               Video{"skipped", {"Will Show", "Should Not Reward", "Close"}, false}}) {
        SCOPED_TRACE(video.name);
        outcomes.clear();
        request->Dispatch(GameElementData::CreateCurrency(Currency::SOFT, 50));
        // The panel opens within Dispatch, so the presses can follow at once.
        EXPECT_TRUE(VexaRewardedAdsButtons::Existing()->IsVisible());
        EXPECT_FALSE(banners->IsShowing()) << "no banner over a video";
        for (const char* caption : video.presses) {
            // Checked before each press, the last included, so the outcome may arrive only after
            // Close. Choosing to reward does not yet report anything.
            EXPECT_TRUE(outcomes.empty()) << caption;
            Press(caption);
        }
        // One outcome per request: a second one would let a listener grant the reward twice.
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].watched, video.watched);
        // The reward asked for, 50 soft currency, comes back with the outcome; also after a
        // skipped video, where watched is false.
        EXPECT_EQ(outcomes[0].key, "SOFT");
        EXPECT_TRUE(banners->IsShowing());
    }
    // A grant by the command would have raised the balance by 50 after the watched video.
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft) << "the requesting listener grants, not the command";

    // No video ready: refused at once, nothing shown.
    VexaRewardedAdsButtons::Existing()->SetAdIsReady(false);
    outcomes.clear();
    request->Dispatch(GameElementData::CreateCurrency(Currency::SOFT, 50));
    // The request is still answered when no video is ready, so the requester is not left waiting.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].watched);
    EXPECT_FALSE(VexaRewardedAdsButtons::Existing()->IsVisible());
}

// Takes a purchase through success and each failure, then buys no-ads and asks for every kind of
// ad location again.
TEST_F(PublishingEndToEnd, PurchasesEndInTheGameAndNoAdsSilencesTheAdsButTheShelf) {
    // The catalogue has to be in place before start-up, which is when billing learns its products.
    ShipSdkConfiguration();
    RunStartUp();
    Frames(3);
    CloseBox();  // the session start
    auto billing = Main<IBillingService>();
    std::vector<std::shared_ptr<PurchaseIAPResult>> results;
    Main<PurchasedIAPSignal>()->AddListener([&](const std::shared_ptr<PurchaseIAPResult>& r) { results.push_back(r); });
    // Clears the earlier results first, so each purchase can be checked for exactly one. The three
    // frames give the store's answer time to pass through billing to the signal.
    auto buy = [&](const char* id) {
        results.clear();
        billing->PurchaseItem(id);
        Frames(3);
    };

    engine::LogCapture log;
    buy(Gems);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->result, PurchaseIAPResultCode::Success);
    // The id the game received is the one confirmed to the store, and the only one.
    EXPECT_EQ(store->FinishedTransactions(), (std::vector<std::string>{results[0]->transactionId}))
        << "confirmed to the store once granted";
    // An ordinary purchase must not carry the restore flag, because that flag keeps it out of the
    // analytics report.
    EXPECT_FALSE(log.Contains("Skipping report to analytics since restore flag is set"));

    // One row of the mapping from the store's reason to the game's result code and billing error.
    struct Failure {
        store::PurchaseFailureReason reason;
        PurchaseIAPResultCode code;
        BillerErrors error;
    };
    using R = store::PurchaseFailureReason;
    // Only a user's cancel becomes Cancelled. SignatureInvalid and DuplicateTransaction end as
    // Failed with NO_ERROR, so the result code decides whether a purchase failed; the error alone
    // does not.
    for (const Failure& f : {Failure{R::UserCancelled, PurchaseIAPResultCode::Cancelled, BillerErrors::NO_ERROR},
                             Failure{R::PurchasingUnavailable, PurchaseIAPResultCode::Failed, BillerErrors::PURCHASING_UNAVAILABLE},
                             Failure{R::ExistingPurchasePending, PurchaseIAPResultCode::Failed,
                                     BillerErrors::ATTEMPTING_TO_PURCHASE_PRODUCT_WITH_SAME_RECEIPT},
                             Failure{R::ProductUnavailable, PurchaseIAPResultCode::Failed, BillerErrors::PRODUCT_UNAVAILABLE},
                             Failure{R::SignatureInvalid, PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR},
                             Failure{R::PaymentDeclined, PurchaseIAPResultCode::Failed, BillerErrors::PAYMENT_DECLINED},
                             Failure{R::DuplicateTransaction, PurchaseIAPResultCode::Failed, BillerErrors::NO_ERROR},
                             Failure{R::Unknown, PurchaseIAPResultCode::Failed, BillerErrors::UNKNOWN}}) {
        // The reason is traced as a number so that a failing row of the table can be told apart.
        SCOPED_TRACE(static_cast<int>(f.reason));
        // Planned anew before each purchase, since it applies to the next one.
        store->FailNextPurchase(f.reason);
        buy(Gems);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->result, f.code);
        EXPECT_EQ(results[0]->error, f.error);
        // The count stays at 1 from the gems bought above; a failed purchase must not be confirmed
        // to the store.
        EXPECT_EQ(store->FinishedTransactions().size(), 1u) << "nothing more was sold";
    }

    // No-ads: bought, the banners go and no interstitial, session start or banner comes back.
    auto banners = Main<IBannerAds>();
    // The banners have to be visible first, or their absence after the purchase would prove
    // nothing.
    ASSERT_TRUE(banners->IsShowing());
    buy(NoAds);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->result, PurchaseIAPResultCode::Success);
    // The purchase is kept as a setting, and the ad requests below are checked against the game in
    // that state.
    EXPECT_FALSE(Main<SettingsStateModel>()->ShowingAds());
    EXPECT_FALSE(banners->IsShowing());
    std::vector<std::shared_ptr<LocationResult>> interstitials;
    Main<InterstitialDoneSignal>()->AddListener([&](const std::shared_ptr<LocationResult>& r) { interstitials.push_back(r); });
    Main<RequestInterstitialSignal>()->Dispatch();
    ASSERT_EQ(interstitials.size(), 1u);
    // The request is still answered, but with success false, while the ad test gets true for the
    // same signal without no-ads. Code waiting for the signal goes on in both cases.
    EXPECT_FALSE(interstitials[0]->success);
    Main<RequestBannersSignal>()->Dispatch();
    EXPECT_FALSE(banners->IsShowing());
    // The same signal shows the session start for a player with ads; here the box has to stay
    // hidden.
    Main<VexaSessionStartSignal>()->Dispatch();
    EXPECT_FALSE(VexaLocationDebugButtons::Existing()->IsVisible());
    Main<RequestAppShelfSignal>()->Dispatch();
    EXPECT_TRUE(VexaLocationDebugButtons::Existing()->IsVisible()) << "the app shelf is no ad";
    EXPECT_EQ(VexaLocationDebugButtons::Existing()->Location(), "moreApps");
}

// A purchase the store delivered and nobody confirmed (the app ended first) is
// handed over again at the next start on Android: as a restore, granted once,
// not reported to revenue analytics, then confirmed.
TEST_F(PublishingEndToEnd, AnUnconfirmedAndroidPurchaseComesBackAsARestoreAndIsGrantedOnce) {
    // Plays the earlier run of the app: it accepts a purchase but answers Pending, so the store
    // keeps the transaction unconfirmed. The controller is null until OnInitialized hands it over.
    class Forgetful final : public store::IStoreListener {
    public:
        store::IStoreController* controller = nullptr;
        void OnInitialized(store::IStoreController& c, store::IAppleExtensions&) override { controller = &c; }
        void OnInitializeFailed(store::InitializationFailureReason) override {}
        store::ProcessingResult ProcessPurchase(const store::PurchaseEvent&) override {
            return store::ProcessingResult::Pending;
        }
        void OnPurchaseFailed(const store::Product&, store::PurchaseFailureReason) override {}
    } before;
    store::ConfigurationBuilder builder;
    builder.AddProduct(Gems, store::ProductType::Consumable, {});
    // Initialize alone is not relied on to call back; Deliver follows it, and only then is the
    // controller checked and used.
    store->Initialize(before, builder);
    store->Deliver();
    ASSERT_NE(before.controller, nullptr);
    before.controller->InitiatePurchase(Gems);
    store->Deliver();
    // The first listener leaves before the game starts, so the open purchase is handed to the
    // game's billing and not to this local object.
    store->Detach(before);
    // Makes sure there is exactly one open transaction to hand over, since the counts below depend
    // on it.
    ASSERT_EQ(store->UnconfirmedTransactions().size(), 1u);

    // The platform is set before start-up because the restore is expected on Android. The native
    // driver is a local object and stays alive until the test ends.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    // Lists only the gems, as a consumable with the same product id, so billing can recognise the
    // transaction left open above.
    std::ofstream(engine::StreamingAssets::Path() / "vexa.json", std::ios::binary)
        << R"({"billing": {"iaps": [{"type": "consumable", "iapId": "com.zintar.game.gems50", "id": "Gems"}]}})";
    engine::LogCapture log;
    RunStartUp();
    Frames(4);
    // Nobody asked for a restore in this test; the flag comes from the store handing over an old
    // purchase at start-up.
    EXPECT_TRUE(Main<IBillingService>()->IsRestoreInProgress());
    EXPECT_EQ(log.Count("Billing::ProcessPurchase"), 1u) << "handed over once";
    EXPECT_TRUE(log.Contains("Execute - Skipping report to analytics since restore flag is set"));
    EXPECT_TRUE(store->UnconfirmedTransactions().empty()) << "confirmed once its grant was saved";
    // With nothing unconfirmed and one finished transaction, the purchase was closed exactly once.
    EXPECT_EQ(store->FinishedTransactions().size(), 1u);
}

// Every catalogue event as the editor's SDK analytics receives it: the name and
// the exact keys of its JSON object.
TEST_F(PublishingEndToEnd, EveryCatalogueEventReachesTheSdkWithItsExactKeys) {
    // Each row of the table below sends one event through the catalogue, and the SDK's log line is
    // read back. Keys are compared, values are not.
    RunStartUp();
    auto catalogue = Game<DeltaDNAEventsService>();
    ASSERT_NE(catalogue, nullptr);
    // The seven keys shared by most events. Some rows take keys away, and gameStarted and
    // appsFlyerAttribution list their keys in full.
    const std::set<std::string> common{"gldVersion", "appVersion", "coinBalance", "boosterBalance",
                                       "userLevel",  "userScore",  "userXP"};
    const std::set<std::string> mission{"missionID", "missionName", "levelObjective", "levelObjectiveStarOne",
                                        "levelObjectiveStarTwo", "levelObjectiveStarThree", "levelStars"};
    // Sent with completed, failed and abandoned missions; each of those rows adds its own keys to
    // these.
    const std::set<std::string> counters{"characterChosen", "isTutorial", "boosterReceived", "boostersUsed", "revive",
                                         "objectiveScore", "interventionOne", "interventionTwo", "interventionThree"};
    // Joins the parts and then takes out the keys in without. For example, common has 7 keys, and
    // removing "appVersion" leaves 6. Erasing a key that is not there does nothing.
    auto keys = [&](std::initializer_list<std::set<std::string>> parts, std::set<std::string> without = {}) {
        std::set<std::string> all;
        for (const auto& part : parts) all.insert(part.begin(), part.end());
        for (const auto& key : without) all.erase(key);
        return all;
    };
    const std::vector<TransactionItemData> items{{1, "SummonDusko", "DuskoToken"}};
    const std::vector<VirtualCurrencyData> none;
    auto& c = *catalogue;
    // The name has to match the SDK's log line exactly, and send makes the one catalogue call for
    // the row. Names may repeat: four rows are called "transaction".
    struct Case {
        const char* name;
        std::function<void()> send;
        std::set<std::string> keys;
    };
    // All 15 counts are zero, and the event still has to carry every powerup key: a count of zero
    // is sent, not left out.
    const std::array<std::int32_t, 15> counts{};
    std::set<std::string> powerupKeys = keys({common, mission, {"levelStatus"}});
    // Takes the keys from the service itself, so this row follows the service's own list of
    // powerups.
    for (const char* key : DeltaDNAEventsService::PowerupKeys()) powerupKeys.insert(key);
    // The five common keys without the two balances; levelLoaded adds "partLoaded" and so sends
    // six.
    const std::set<std::string> noBalances = keys({common}, {"coinBalance", "boosterBalance"});
    // The lambdas hold c, items, none and counts by reference, so these have to stay in scope
    // until the loop below has run.
    const std::vector<Case> cases = {
        {"levelLoaded", [&] { c.LevelLoadedEvent("create hero"); }, keys({noBalances, {"partLoaded"}})},
        {"missionStarted", [&] { c.MissionStartedEvent(false, "EAT", 1, 2, 3, "4", "4", 0); },
         keys({common, mission, {"characterChosen", "isTutorial"}})},
        {"boosterScreen", [&] { c.BoosterScreenEvent(1, 1, 0, "4", "4", "EAT", 1, 2, 3, 0); },
         keys({common, mission, {"boosterReceived", "boosterReceivedCoin", "boosterReceivedRV"}})},
        {"missionCompleted", [&] { c.MissionCompletedEvent(5, false, "EAT", "4", "4", 1, 2, 3, 2, 0, 7); },
         keys({common, mission, counters, {"coinsCollected", "rvRevive", "levelStarsWon", "timeLeft"}})},
        {"missionFailed", [&] { c.MissionFailedEvent(5, false, "EAT", "4", "4", 1, 2, 3, "FAIL_CAUGHT", 0); },
         keys({common, mission, counters, {"coinsCollected", "rvRevive", "terminationReason"}})},
        {"missionAbandoned", [&] { c.MissionAbandonedEvent(false, "EAT", "4", "4", 1, 2, 3, "QUIT", 0); },
         keys({common, mission, counters, {"terminationReason", "timeLeft"}})},
        {"powerup", [&] { c.PowerupEvent("EAT", 1, 2, 3, "4", "4", 0, "FAIL", counts); }, powerupKeys},
        {"levelUp", [&] { c.LevelUpEvent(5, false, "4", "EAT", 1, 2, 3, 2); },
         keys({common, {"boostersUsed", "coinsCollected", "isTutorial", "levelObjective", "levelObjectiveStarOne",
                        "levelObjectiveStarTwo", "levelObjectiveStarThree", "levelStarsWon", "levelUpName"}})},
        {"transaction", [&] { c.TransactionEvent("Pizza2", 1, "Pizza2", "Powerup", 30, "SOFT", "GRIND", "Pizza2", "PURCHASE"); },
         keys({common, {"productID", "productsReceived", "productsSpent", "transactionName", "transactionType"}})},
        {"rewardCollected", [&] { c.RewardCollectedEvent("MAP UI VIDEO REWARD", &items, &none); },
         keys({common, {"reward", "rvDoubleReward"}})},
        {"rvWatched", [&] { c.RVWatchedEvent("REVIVE MODAL"); }, keys({common, {"rvOrigin"}})},
        {"shopEntered", [&] { c.ShopEnteredEvent("STORE", "STORE", "SHOP", "MAP"); },
         keys({common, {"shopID", "shopName", "shopType", "storeEnteredSource"}})},
        {"skillUpgraded", [&] { c.SkillUpgradedEvent(1, 2, "Pizza", "Pizza2"); },
         keys({common, {"currentSkillLevel", "newSkillLevel", "skillID", "skillName"}})},
        {"tutorialStepStarted", [&] { c.TutorialStepStartEvent("MAP_EVENTS"); }, keys({common, {"tutorialStep"}})},
        {"tutorialStepCompleted", [&] { c.TutorialStepCompleteEvent("MAP_EVENTS"); }, keys({common, {"tutorialStep"}})},
        {"uiInteraction", [&] { c.UIInteractionEvent("PLAY_LEVEL", "4"); },
         keys({common, {"UIAction", "UILocation", "UIName", "UIType"}})},
        {"rateGameImpression", [&] { c.RateGameImpressionEvent(); }, common},
        {"rateGame", [&] { c.RateGameEvent("RATE"); }, keys({common, {"rateStatus"}})},
        {"characterSelectStart", [&] { c.CharacterGenderSelectStartEvent(); }, common},
        {"characterSelectComplete", [&] { c.CharacterGenderSelectCompleteEvent("DUSKO"); }, keys({common, {"characterChosen"}})},
        {"introStart", [&] { c.IntroVideoStartEvent(); }, common},
        {"introComplete", [&] { c.IntroVideoCompleteEvent(); }, keys({common, {"skipIntro"}})},
        {"tapToPlayStarted", [&] { c.TapToPlayStartEvent(); }, common},
        {"tapToPlayCompleted", [&] { c.TapToPlayCompleteEvent(); }, common},
        {"classEntered", [&] { c.ClassEnteredEvent("Door1"); }, keys({common, {"classID"}})},
        {"classUnlocked", [&] { c.ClassUnlockedEvent("Door1"); }, keys({common, {"classID"}})},
        {"classLocked", [&] { c.ClassLockedEvent("Door1"); }, keys({common, {"classID"}})},
        {"yearbook", [&] { c.YearbookEnteredEvent("Students"); }, keys({common, {"yearbookName"}})},
        {"options", [&] { c.OptionsEnteredEvent("Enter", "Settings"); }, keys({common, {"action", "option"}})},
        {"parentalGateStart", [&] { c.ParentalGateStartEvent(); }, common},
        {"parentalGateComplete", [&] { c.ParentalGateCompleteEvent(14); }, keys({common, {"age"}})},
        {"leaderboard", [&] { c.LeaderboardEvent("Spring"); }, keys({common, {"leaderboardName"}})},
        {"event", [&] { c.TimedGameEvent(); }, keys({common}, {"appVersion"})},
        {"gameStarted", [&] { c.GameStartedEvent(); },
         {"androidRegistrationID", "dataVersion", "pushNotificationToken", "serverVersion", "userLocale", "userScore",
          "appVersion", "coinBalance", "boosterBalance", "userLevel", "platform", "userXP"}},
        {"newPlayer", [&] { c.NewPlayeEvent(); },
         keys({common, {"acquisitionChannel", "campaign", "campaignInstance", "email", "gender", "ipAddress", "referrer",
                        "uniqueTracking", "userCountry", "birthYear"}})},
        {"clientDevice", [&] { c.ClientDeviceEvent(); },
         keys({common, {"browserName", "deviceName", "deviceType", "hardwareVersion", "manufacturer", "operatingSystem",
                        "operatingSystemVersion", "timezoneOffset", "userLanguage", "browserVersion"}})},
        {"gameEnded", [&] { c.GameEndedEvent(); }, common},
        {"transaction", [&] { c.RealMoneyItemTransactionEvenet("NoAds", 1, "NoAds", "Item", 299, "USD", "NoAds", "PURCHASE", "r", "t"); },
         keys({common, {"productID", "productsReceived", "productsSpent", "transactionName", "transactionType",
                        "transactionReceipt", "transactionServer", "transactionID"}})},
        {"transaction", [&] { c.RealMoneyTransactionEvent("Coins", 500, "SOFT", "GRIND", 99, "USD", "Coins", "PURCHASE", "r", "t"); },
         keys({common, {"productID", "productsReceived", "productsSpent", "transactionName", "transactionType",
                        "transactionReceipt", "transactionServer", "transactionID"}})},
        {"transaction", [&] { c.RealMoneyCurrencyPackTransactionEvent("Pack", 500, "SOFT", "GRIND", 20, "HARD", "GRIND", 499, "USD", "Pack", "PURCHASE"); },
         keys({common, {"productID", "productsReceived", "productsSpent", "transactionName", "transactionType"}})},
        {"itemActioned", [&] { c.ItemActionedEvent("EQUIP", "Pirate", "Pirate", "Outfit"); },
         keys({common, {"action", "itemID", "itemName", "itemType"}})},
        {"appsFlyerAttribution", [&] { c.AppsFlyerAttributionEvent(); },
         {"gldVersion", "acquisitionChannel", "afAttrAdgroupID", "afAttrAdgroupName", "afAttrAdID", "afAttrAdsetID",
          "afAttrAdsetName", "afAttrAgency", "afAttrCampaign", "afAttrCampaignID", "afAttrClickID", "afAttrClickTime",
          "afAttrInstallTime", "afAttrIsFacebook", "afAttrMediaSource", "afAttrMessage", "afAttrSiteID", "afAttrStatus",
          "afAttrSub1", "afAttrSub2", "afAttrSub3", "afAttrSub4", "afAttrSub5"}},
        {"gateLocked", [&] { c.GateReachedButLockedEvent(2); }, keys({common, {"gateID"}})},
        {"gateUnlocked", [&] { c.GateUnlocekdEvent(2); }, keys({common, {"gateID"}})},
        {"facebook", [&] { c.FacebookLoginEvent(true); }, keys({common, {"facebookStatus"}})},
        {"achievements", [&] { c.AchievementEvent(); }, keys({common}, {"appVersion"})},
        {"initialCharacterSelect", [&] { c.InitialCharacterSelectEvent("VOSSA"); },
         keys({common, {"characterChosen"}}, {"appVersion"})},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // A fresh capture for each row, so a row cannot find the line of an earlier event with the
        // same name.
        engine::LogCapture log;
        one.send();
        // The arrow belongs to the prefix: without it, "rateGame" would also match the line of
        // "rateGameImpression".
        const std::string prefix = std::string("Vexa Analytic Event: ") + one.name + " -> ";
        std::string line;
        // The comparison accepts only lines that begin with the prefix. If several do, the last
        // one is kept.
        for (const auto& entry : log.Entries())
            if (entry.text.rfind(prefix, 0) == 0) line = entry.text;
        ASSERT_FALSE(line.empty()) << "the SDK got no " << one.name;
        // Cuts out the JSON between the prefix and the last ", timed:". From "... -> {"a":1},
        // timed:False" it keeps {"a":1}. Searching from the end keeps the cut right even if a
        // value contains the same text.
        const std::string json = line.substr(prefix.size(), line.rfind(", timed:") - prefix.size());
        std::set<std::string> sent;
        const nlohmann::json object = nlohmann::json::parse(json);
        for (const auto& [key, value] : object.items()) sent.insert(key);
        // Comparing whole sets catches an extra key as well as a missing one.
        EXPECT_EQ(sent, one.keys);
        // Only gameStarted is sent as a timed event; each other row has to show False.
        EXPECT_NE(line.find(std::string(", timed:") + (std::string(one.name) == "gameStarted" ? "True" : "False")),
                  std::string::npos);
        EXPECT_NE(line.find("targets:4"), std::string::npos) << "to DeltaDNA";
    }
}

// The server reports of a match end and the revive and cinema reports, as the
// local game server receives them from the game's analytics service.
TEST_F(PublishingEndToEnd, TheLevelReviveAndCinemaReportsReachTheLocalGameServer) {
    // Declared before the server, so it is destroyed after it and the database file still has its
    // folder while the server shuts down.
    zintar::testing::TempDir folder{"zintar-publishing-server"};
    zintar::gameserver::GameServerOptions options;
    options.databasePath = (folder.path() / "server.db").string();
    // 16 << 20 is 16 * 1,048,576, or 16,777,216 bytes.
    options.journalBytes = 16 << 20;  // the test reads the journal
    zintar::gameserver::GameServer server(options);
    // The server runs before its address is used, and the override is set before start-up so that
    // the game's requests go to it from the beginning.
    server.Start();
    ConnectionHandler::SetServerOverride(server.BaseUrl());
    RunStartUp();

    // A player of this server, as the login leaves it.
    auto login = std::make_shared<ConnectionHandler>();
    // Uses a connection handler of its own to log in, which gives the test the player id and token
    // that the later reports need.
    login->Init(db.get(), kernel->RoutineFactory());
    std::optional<std::string> reply;
    // The callback writes to the local reply from a routine that runs while StepUntil steps the
    // game. The request's result code is ignored; a bad answer fails when its fields are read.
    Main<IRoutineRunner>()->StartRoutine(login->SendRequest(
        RequestType::Login, [&](RequestResult, const std::string& text) { reply = text; }, "", nullptr, ""));
    // Waits up to ten real seconds, because the answer comes from a running server and not from a
    // scripted object. The assertion also guards the dereference of reply below.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return reply.has_value(); }, {.frames = 0, .dt = 0.05f, .realSeconds = 10}));
    const auto player = nlohmann::json::parse(*reply);
    // The server sends a number, while the preference and the reports hold the id as text, hence
    // the conversion.
    const std::string playerId = std::to_string(player.at("playerId").get<long long>());
    ZRPreferences::SetValue("playerId", playerId);
    // Id and token are stored in different places, the preferences and the database, and both have
    // to be set before a report is sent.
    ASSERT_TRUE(db->SaveSyncInfo("token", player.at("token").get<std::string>()));
    // Drops the requests of start-up and login, so the journal holds only what the match and the
    // calls below cause.
    server.ClearJournal();

    // The level report is not requested here: ending the match as won sends it. The score has to
    // be set before EndMatch to be part of it.
    auto match = Game<MatchStateModel>();
    match->StartMatchInLevel("7");
    match->SetScore(120);
    match->EndMatch(MatchStatus::Won);
    auto analytics = Game<IAnalyticsService>();
    // These two are called on the service directly, without playing a revive or a cinema.
    analytics->ReviveReport("7", true, false, true, false, false, 1, 2);
    analytics->CinemaReport("intro", "e1", "play", 12, "done");
    analytics->LevelReport("tutorial", true, true, true, 1);  // not a level number: never sent

    // Reads the journal afresh on each call and keeps the analytics requests only, so other
    // traffic of the running game does not disturb the count.
    auto reports = [&] {
        std::vector<zintar::gameserver::JournalEntry> found;
        for (auto& entry : server.Journal())
            if (entry.path.find("/analytics/") != std::string::npos) found.push_back(entry);
        return found;
    };
    // Waits for at least three and not exactly three, so a surplus report ends the wait and is
    // caught by the exact count below.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return reports().size() >= 3; }, {.frames = 0, .dt = 0.05f, .realSeconds = 10}));
    // Gives an unwanted fourth report, such as the one for "tutorial", a few more frames to appear
    // before the count is taken.
    Frames(5);
    const auto got = reports();
    ASSERT_EQ(got.size(), 3u);
    std::map<std::string, nlohmann::json> byPath;
    // Keys each body by the last part of its path, so a path ending in "/levelReport" is found as
    // "levelReport". With three entries and three names required, each report came exactly once.
    for (const auto& entry : got) byPath[entry.path.substr(entry.path.rfind('/') + 1)] = nlohmann::json::parse(entry.body);
    ASSERT_EQ(byPath.count("levelReport"), 1u);
    const nlohmann::json& level = byPath["levelReport"];
    EXPECT_EQ(level["playerId"], playerId);
    // The report names Android although this test sets no platform.
    EXPECT_EQ(level["platform"], "Android");
    // The match was started with the text "7", and the report carries the number 7.
    EXPECT_EQ(level["level"], 7);
    EXPECT_EQ(level["win"], true);
    // The match is the first one this new player has won on the level, and the report marks it so.
    EXPECT_EQ(level["firstTime"], true);
    EXPECT_EQ(level["score"], 120);
    ASSERT_EQ(byPath.count("reviveReport"), 1u);
    // The revive report turns its level text into a number in the same way; a text such as
    // "tutorial" has no number to send.
    EXPECT_EQ(byPath["reviveReport"]["level"], 7);
    EXPECT_EQ(byPath["reviveReport"]["videoAvailable"], true);
    ASSERT_EQ(byPath.count("cinemaReport"), 1u);
    // The cinema report has no level, but it still has to name the player, with the id stored
    // after the login.
    EXPECT_EQ(byPath["cinemaReport"]["playerId"], playerId);
    // The override is set on the class and not on an object, so it would outlive this test and
    // point later ones at a server that is gone.
    ConnectionHandler::SetServerOverride(std::nullopt);
}

}  // namespace
}  // namespace Zintar::testing
