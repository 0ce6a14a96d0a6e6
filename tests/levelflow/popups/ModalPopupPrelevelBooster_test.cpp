// The pre-level booster offer over a real game database (catalogue, coins,
// progress, inventory): who is offered it, its countdown on real time, the
// video and coin roads with a scripted store, and the notification it leads to.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "LevelPopupWorld.h"
#include "economy/catalogue/RankConfigModel.h"
#include "gameplay/level/Game.h"
#include "levelflow/popups/ModalPopupPrelevelBooster.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Random.h"

namespace Zintar::testing {
namespace {

class Ads final : public IRewardedAds {
public:
    // Set to false before the popup opens to try an offer without a video.
    bool ready = true;
    bool IsAdReady() override { return ready; }
};

// Purchases stay pending until the test settles them.
class ScriptedStore final : public IStoreManager {
public:
    std::vector<std::string> asked;
    promise::Promise<BuyItemResult> pending;
    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType) override {
        asked.push_back(itemId);
        // The popup's copy and this one share their state, so Settle reaches whoever is waiting on
        // the purchase.
        pending = promise::Promise<BuyItemResult>();
        return pending;
    }
    promise::Promise<BuyItemResult> BuyItemGroup(const std::string&) override { return {}; }
    bool AnyItemAvailableToBuy(CurrencyType) override { return true; }
    void Settle(BuyItemResultCode code) {
        BuyItemResult result;
        result.resultCode = code;
        pending.Resolve(result);
    }
};

// Puts real models over the database fixture under the popup context, so tokens and coins are read
// back from the same models the popup changes.
struct BoosterTest : LevelPopupWorldOn<zintar::testing::ModelTest> {
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<CurrencyStateModel> coins;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<ProgressStateModel> progress;
    Game* game = nullptr;
    ModalPopupPrelevelBooster* booster = nullptr;
    engine::Text *counter = nullptr, *balance = nullptr, *price = nullptr;
    engine::Button* watch = nullptr;
    // One entry for each notification started: true when a token was gained, false when the popup
    // led on without one.
    std::vector<bool> notifications;
    // Kept so that a test can hand the very same request back as the ad's result.
    std::vector<std::shared_ptr<GameElementData>> requests;

    void SetUp() override {
        ModelTest::SetUp();
        // The token costs 100 soft coins, the price that the balances of 100 and 101 in the tests
        // are set against.
        const nlohmann::json cost = {{"type", 0}, {"key", "SOFT"}, {"value", 100}};
        // The row is written before the item model's Init, so that the model finds it when it
        // loads.
        Config("item_config", "SummonDusko",
               nlohmann::json{{"id", "SummonDusko"}, {"name", "SummonDusko"}, {"quantity", 1}, {"itemType", 0},
                              {"costs", nlohmann::json::array({cost})}}
                   .dump());
        // The models are built in the order they depend on each other: purchases before items,
        // items before inventory, ranks before progress. Each is initialised before the next one
        // takes it.
        auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
        iap->Init();
        auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
        items->Init();
        inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
        inventory->Init();
        coins = std::make_shared<CurrencyStateModel>(db, statesSignal);
        coins->Init();
        auto ranks = std::make_shared<RankConfigModel>(db, configsSignal);
        ranks->Init();
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, ranks);
        progress->Init();
        // Online from the start; tests that need it otherwise report another probe result.
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<CurrencyStateModel>().ToValue(coins);
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<IRewardedAds>().ToValue(std::shared_ptr<IRewardedAds>(ads));
        b.Bind<IStoreManager>().ToValue(std::shared_ptr<IStoreManager>(store));
        Signal<ModalPrelevelBoosterStarted>();
        Signal<PrelevelBoosterAnimationInFinished>();
        Signal<PrelevelBoosterAnimationOutFinished>();
        Signal<CurrencyStateChanged>();
        Signal<RewardedAdResultSignal>();
        Signal<BoosterNotificationAnimStarted>()->AddListener([this](bool shown) { notifications.push_back(shown); });
        Signal<RequestRewardedAdsSignal>()->AddListener([this](std::shared_ptr<GameElementData> r) { requests.push_back(r); });

        auto* level = engine::SceneObject::Create("Game");
        game = level->AddComponent<Game>();
        // Switched off so that frames do not run the game; the tests only read its count of bought
        // boosters.
        level->SetActive(false);

        engine::SceneObject* object = nullptr;
        booster = Popup<ModalPopupPrelevelBooster>("PrelevelBooster", &object);
        object->AddComponent<engine::Animator>();
        counter = engine::SceneObject::Create("Counter")->AddComponent<engine::Text>();
        balance = engine::SceneObject::Create("Coins")->AddComponent<engine::Text>();
        price = engine::SceneObject::Create("Price")->AddComponent<engine::Text>();
        watch = engine::SceneObject::Create("Watch")->AddComponent<engine::Button>();
        // The labels are set after the popup's first frame but before Open, which is when the
        // popup fills them.
        booster->Counter = counter;
        booster->coinBoxAmount = balance;
        booster->coinButtonPriceAmount = price;
        booster->WatchVideo = watch;
    }
    void TearDown() override {
        // The game and the network check keep state shared by the whole process, which would reach
        // the next test.
        Game::ResetForTests();
        NetworkCheck::ResetForTests();
        ModelTest::TearDown();
    }
    void Config(const std::string& table, const std::string& id, const std::string& json) {
        // Deleting first lets the insert work whether or not the row exists. The values go between
        // single quotes as they are, so they must not contain one.
        Sql(Local(), "DELETE FROM " + table + " WHERE " + table + "_id = '" + id + "'");
        Sql(Local(), "INSERT INTO " + table + " (" + table + "_id, " + table + "_data) VALUES ('" + id + "', '" + json + "')");
    }
    // A seed whose first draw in [0, 101) is the one wanted.
    static void NextDraw(int wanted) {
        for (unsigned seed = 1; seed < 100000; ++seed) {
            engine::Random::InitState(static_cast<int>(seed));
            if (engine::Random::Range(0, 101) != wanted) continue;
            // The trial above used up the seed's first draw. Setting the seed again makes the next
            // draw the wanted one.
            engine::Random::InitState(static_cast<int>(seed));
            return;
        }
        // This ends only the helper; the calling test runs on, already marked as failed.
        FAIL() << "no seed draws " << wanted;
    }
    // The level controller's opening of the popup, with the draw given.
    void Open(int draw = 80) {
        // The draw is fixed last, so nothing else takes it before the popup does. The default of
        // 80 is high enough for an offer.
        NextDraw(draw);
        booster->ModalView()->Open();
        Signal<ModalPrelevelBoosterStarted>()->Dispatch();
    }
    // Plays the end of the out animation, after which the popup closes and sends its notification.
    void SlideOut() { Signal<PrelevelBoosterAnimationOutFinished>()->Dispatch(); }
    int Tokens() const { return inventory->GetQuantity("SummonDusko"); }
};

// Each refused case breaks one condition: level 4 is too low, a draw of 50 is still refused while
// 51 passes, and the last is offline. The same popup and progress serve all cases, so the levels
// in the list never go down.
TEST_F(BoosterTest, TheOfferIsMadeOnlyFromLevelFiveOnlineAndOnADrawAboveFifty) {
    struct Case {
        int maxLevel, draw;
        bool online, offered;
    };
    for (const Case c : {Case{4, 80, true, false}, Case{5, 50, true, false}, Case{5, 51, true, true},
                         Case{9, 80, false, false}}) {
        progress->ReportLevel(c.maxLevel);
        network->OnProbeResult(c.online);
        notifications.clear();
        Open(c.draw);
        // An accepted offer is closed without buying, so it too ends with a single false and the
        // checks below hold for every case.
        if (c.offered) {
            EXPECT_TRUE(notifications.empty()) << c.maxLevel << " " << c.draw;
            EXPECT_TRUE(booster->IsCounting());
            EXPECT_EQ(price->text, "100");
            booster->OnClickClose();
            SlideOut();
        }
        EXPECT_EQ(notifications, std::vector<bool>{false}) << c.maxLevel << " " << c.draw << " " << c.online;
        EXPECT_FALSE(booster->ModalView()->IsOpen());
    }
}

TEST_F(BoosterTest, TheCountdownRunsOnRealTimeAndItsEndLeadsIntoPlayWithoutAToken) {
    progress->ReportLevel(5);
    // With game time frozen, a countdown on scaled time would stand still and the texts below
    // would not change.
    engine::Time::SetTimeScale(0.0f);
    Open();
    EXPECT_EQ(counter->text, "6");
    // Steps of 0.25 are exact in binary, so the 23 steps up to the last quarter second add up to
    // 5.75 without rounding.
    Frames(4, 0.25f);  // 5 s left
    EXPECT_EQ(counter->text, "5");
    Frames(19, 0.25f);  // 0.25 s left
    EXPECT_EQ(counter->text, "0");
    EXPECT_TRUE(booster->IsCounting());
    // The first of these steps uses up the last 0.25 s and the second goes past the end.
    Frames(2, 0.25f);
    EXPECT_FALSE(booster->IsCounting());
    SlideOut();
    EXPECT_EQ(notifications, std::vector<bool>{false});
    EXPECT_EQ(Tokens(), 0);
    EXPECT_EQ(game->numberBoughtBoosters, 0);
}

TEST_F(BoosterTest, AWatchedVideoGivesExactlyOneTokenAndShowsTheNotification) {
    progress->ReportLevel(5);
    Open();
    EXPECT_TRUE(watch->interactable);
    booster->OnClickHandlerWatch();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->type, GameElementType::Item);
    EXPECT_EQ(requests[0]->key, "SummonDusko");
    EXPECT_EQ(requests[0]->value, 1);
    EXPECT_FALSE(booster->IsCounting());
    Signal<RewardedAdResultSignal>()->Dispatch(true, requests[0]);
    // The same successful result again, with no request open: the token count must stay at 1.
    Signal<RewardedAdResultSignal>()->Dispatch(true, requests[0]);  // not asked for
    SlideOut();
    EXPECT_EQ(Tokens(), 1);
    EXPECT_EQ(booster->numberBoostersForRV, 1);
    EXPECT_EQ(game->numberBoughtBoosters, 1);
    EXPECT_EQ(notifications, std::vector<bool>{true});
}

TEST_F(BoosterTest, WithoutAReadyAdTheWatchButtonIsNotPressableAndAFailedVideoLetsTheCountGoOn) {
    progress->ReportLevel(5);
    ads->ready = false;
    Open();
    EXPECT_FALSE(watch->interactable);
    // The handler is called directly, past the disabled button, and must still leave the countdown
    // running.
    booster->OnClickHandlerWatch();
    EXPECT_TRUE(booster->IsCounting());
    Signal<RewardedAdResultSignal>()->Dispatch(false, nullptr);
    EXPECT_TRUE(booster->IsCounting());
    EXPECT_EQ(Tokens(), 0);
}

// 101 coins are one more than the price of 100, so the token is paid from the balance at once, the
// store is not asked and 1 coin is left.
TEST_F(BoosterTest, MoreCoinsThanThePriceBuyTheTokenWithCoins) {
    progress->ReportLevel(5);
    coins->IncreaseCurrency(Currency::SOFT, 101);
    Open();
    EXPECT_EQ(balance->text, "101");
    booster->OnClickHandlerBuyForCoins();
    EXPECT_TRUE(store->asked.empty());
    EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), 1);
    // No frame was stepped since the press, so the label follows the balance at once.
    EXPECT_EQ(balance->text, "1");
    SlideOut();
    EXPECT_EQ(Tokens(), 1);
    EXPECT_EQ(booster->numberBoostersForCoins, 1);
    EXPECT_EQ(notifications, std::vector<bool>{true});
}

// Here equality is not enough, unlike the lives refill: with 100 coins and a price of 100 the
// press goes to the store.
TEST_F(BoosterTest, ABalanceEqualToThePriceTakesThePurchaseRoadWhichHoldsTheCountdown) {
    progress->ReportLevel(5);
    coins->IncreaseCurrency(Currency::SOFT, 100);
    Open();
    booster->OnClickHandlerBuyForCoins();
    EXPECT_EQ(store->asked, std::vector<std::string>{"StackOfCoins"});
    const float left = booster->currentEndTime;
    // Three seconds of frames. The time left is compared exactly, since nothing may be taken off
    // it.
    Frames(30, 0.1f);
    EXPECT_EQ(booster->currentEndTime, left) << "stands still while the purchase is pending";
    store->Settle(BuyItemResultCode::InAppPurchaseFailed);
    EXPECT_TRUE(booster->IsCounting());
    EXPECT_EQ(Tokens(), 0);

    // A successful coin pack grants the token, paid from the balance, and is not counted as bought for coins.
    booster->OnClickHandlerBuyForCoins();
    coins->IncreaseCurrency(Currency::SOFT, 500);  // the pack's coins
    store->Settle(BuyItemResultCode::Success);
    SlideOut();
    EXPECT_EQ(Tokens(), 1);
    // 100 coins and the pack's 500 make 600, less the token's price of 100.
    EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), 500);
    EXPECT_EQ(booster->numberBoostersForCoins, 0);
    EXPECT_EQ(notifications, std::vector<bool>{true});
}

// The popup opens online and the network drops afterwards, so it is the presses that are refused.
// An ad is ready and 500 coins would cover the price, which leaves the lost network as the only
// reason.
TEST_F(BoosterTest, OfflineButtonsChangeNothing) {
    progress->ReportLevel(5);
    coins->IncreaseCurrency(Currency::SOFT, 500);
    Open();
    network->OnProbeResult(false);
    booster->OnClickHandlerWatch();
    booster->OnClickHandlerBuyForCoins();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(store->asked.empty());
    EXPECT_EQ(coins->GetCurrencyAmount(Currency::SOFT), 500);
    EXPECT_TRUE(booster->IsCounting());
}

TEST_F(BoosterTest, ABackgroundTapTakesASecondOnlyWhileMoreThanOneIsLeft) {
    progress->ReportLevel(5);
    Open();
    Frames(5, 0.1f);  // 5.5 s left
    booster->OnClickBackground();
    // Six seconds less 0.5 of frames less 1 for the tap. Compared with a tolerance because 0.1 is
    // not exact in binary.
    EXPECT_NEAR(booster->currentEndTime, 4.5f, 1e-3f);
    // 36 steps take 3.6 s off 4.5. With 0.9 s left the next tap takes nothing, so tapping cannot
    // push the count below zero.
    Frames(36, 0.1f);  // 0.9 s left
    booster->OnClickBackground();
    EXPECT_NEAR(booster->currentEndTime, 0.9f, 1e-3f);
}

}  // namespace
}  // namespace Zintar::testing
