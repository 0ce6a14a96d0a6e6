// The lives popups over the real energy system and coins on a game database:
// the caption and timer of get-more-lives, the refill (refused while full,
// coins only for lives added), the coin-pack road with a scripted store, the
// ask-for-lives opening behind the social preference, and the lives-full
// notification that any focus change closes; and the pause popup's quit, which
// takes a life.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../economy/energy/EnergyFixture.h"
#include "LevelPopupWorld.h"
#include "levelflow/popups/LivesPopups.h"
#include "levelflow/popups/ModalPopupAskForLives.h"
#include "levelflow/popups/ModalPopupPausePanel.h"
#include "contracts/gameplay/LevelAnalytics.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/level/Game.h"
#include "platform/engine/Animator.h"

namespace Zintar::testing {
namespace {

// A store whose purchases wait for Settle, so a test can look at the popup while one is pending
// and then choose the result. Only the latest purchase can be settled, because each BuyItem
// replaces the pending promise.
class ScriptedStore final : public IStoreManager {
public:
    std::vector<std::string> asked;
    promise::Promise<BuyItemResult> pending;
    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType) override {
        asked.push_back(itemId);
        // A fresh promise for each purchase, since the one before may already be resolved.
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

// Joins the energy fixture, with its service, currencies and parameters, to the popup context. The
// popups therefore change real lives and coins, and the tests read those back.
struct LivesTest : LevelPopupWorldOn<zintar::testing::EnergyTest> {
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<TickerService> ticker = std::make_shared<TickerService>();
    // These point at the labels of the popup made last; a second Make replaces them.
    engine::Text *caption = nullptr, *timer = nullptr, *price = nullptr;
    // One line for each buy notification: the result code as a number, the item and the currency,
    // as in "3 StackOfCoins SOFT".
    std::vector<std::string> notices;
    int asks = 0;

    void SetUp() override {
        EnergyTest::SetUp();
        SetParameter("EnergyRefillCostSoftCurrency", "int", "90");
        NotFirstRun();
        // The lives are stored before Service() builds the energy service, so it begins with two
        // of them.
        StoreLives(2);
        Service();
        auto& b = context.injectionBinder();
        b.Bind<EnergySystemService>().ToValue(service);
        b.Bind<TickerService>().ToValue(ticker);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        b.Bind<IStoreManager>().ToValue(std::shared_ptr<IStoreManager>(store));
        // Counts the openings of the ask-for-lives popup, which the refused presses must leave at
        // 0.
        Signal<AskForLivesPopupModalStarted>()->AddListener([this] { ++asks; });
        Signal<BuyNotificationPopupStarted>()->AddListener([this](BuyItemResultCode code, std::string item, std::string currency) {
            notices.push_back(std::to_string(static_cast<int>(code)) + " " + item + " " + currency);
        });
        // The signals from here on are only bound, not listened to. It happens before any popup is
        // joined, so that each popup shares its instance with the test.
        Signal<GetMoreLivesPopupModalStarted>();
        Signal<GetMoreLivesPopupAnimationOutFinished>();
        Signal<OutOfLivesPopupModalStarted>();
        Signal<OutOfLivesPopupAnimationOutFinished>();
        Signal<EnergyRestoredPopupModalStarted>();
        Signal<EnergyRestoredPopupAnimationOutFinished>();
    }
    // Makes a lives popup, joins it, steps a frame and opens it. The animator and labels are in
    // place before that first frame, unlike with Popup, where they can only be added afterwards.
    template <class View>
    View* Make(const char* name) {
        auto* object = engine::SceneObject::Create(name);
        object->AddComponent<AppModalView>();
        object->AddComponent<engine::Animator>();
        auto* view = object->AddComponent<View>();
        timer = engine::SceneObject::Create("Timer")->AddComponent<engine::Text>();
        price = engine::SceneObject::Create("Price")->AddComponent<engine::Text>();
        view->timerCounter = timer;
        view->refillHardCurrencyText = price;
        // The caption is set up for get-more-lives alone. As the branch is chosen at compile time,
        // a View without a timerText field still compiles.
        if constexpr (std::is_same_v<View, ModalPopupGetMoreLives>) {
            caption = engine::SceneObject::Create("Caption")->AddComponent<engine::Text>();
            view->timerText = caption;
        }
        context.AddView(*view);
        Frame();
        // Opened by hand, because the recording modality manager only notes what is added and
        // opens nothing.
        view->ModalView()->Open();
        return view;
    }
    int Coins() const { return currencies->GetCurrencyAmount(Currency::SOFT); }
};

// The texts are brought up to date frame by frame, so a Frame follows each change before they are
// compared.
TEST_F(LivesTest, TheCaptionTurnsToLivesFullInTheFrameTheLivesFillAndBackWhenOneIsUsed) {
    auto* popup = Make<ModalPopupGetMoreLives>("GetMoreLivesPopup");
    EXPECT_EQ(price->text, "90");
    Signal<GetMoreLivesPopupModalStarted>()->Dispatch();
    EXPECT_TRUE(popup->popupIsOnScreen);
    Frame();
    EXPECT_EQ(caption->text, "NEW LIFE IN");
    EXPECT_EQ(timer->text, "Full") << "no energy ticker runs here";
    // Two lives and a charge of five stop at the limit of five, which is what turns the caption.
    service->ChargeEnergy(5, false);
    Frame();
    EXPECT_EQ(caption->text, "LIVES FULL");
    EXPECT_EQ(timer->text, "");
    // One life used leaves four of five, so the wait for a new life is shown again.
    service->ConsumeEnergy(1);
    Frame();
    EXPECT_EQ(caption->text, "NEW LIFE IN");
}

// The price is 90 and so is the balance: equality is enough, 90 - 90 leaves 0 coins, and the lives
// go from 2 to 5.
TEST_F(LivesTest, ARefillIsMadeAtABalanceEqualToThePriceAndClosesGetMoreLives) {
    currencies->IncreaseCurrency(Currency::SOFT, 90);
    auto* popup = Make<ModalPopupGetMoreLives>("GetMoreLivesPopup");
    Signal<GetMoreLivesPopupModalStarted>()->Dispatch();
    // Drops the sounds made so far, so the later comparison sees only those of the press.
    Taps();
    popup->OnClickHandlerRefillEnergyForHardCurrency();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(popup->popupIsOnScreen);
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_TRUE(store->asked.empty());
}

// Both popups must refuse: with 500 coins the price of 90 could be paid, so only the full lives
// can stop the refill. Coins left at 500 show that neither press was charged.
TEST_F(LivesTest, ARefillIsRefusedWhileLivesAreFullAndTakesNoCoins) {
    service->ChargeEnergy(5, false);
    currencies->IncreaseCurrency(Currency::SOFT, 500);
    auto* more = Make<ModalPopupGetMoreLives>("GetMoreLivesPopup");
    more->OnClickHandlerRefillEnergyForHardCurrency();
    auto* out = Make<ModalPopupOutOfLives>("OutOfLivesPopup");
    out->OnClickHandlerRefillEnergyForHardCurrency();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Lives(), 5);
}

TEST_F(LivesTest, WithoutEnoughCoinsTheCoinPackIsBoughtAndTheBuyNotificationOpensForEveryResult) {
    // One coin short of the price of 90, which sends the press to the store.
    currencies->IncreaseCurrency(Currency::SOFT, 89);
    auto* popup = Make<ModalPopupGetMoreLives>("GetMoreLivesPopup");
    popup->OnClickHandlerRefillEnergyForHardCurrency();
    EXPECT_EQ(store->asked, std::vector<std::string>{"StackOfCoins"});
    // A failed purchase leaves lives and coins untouched, yet it still gives a notification.
    store->Settle(BuyItemResultCode::InAppPurchaseFailed);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(Coins(), 89);

    popup->OnClickHandlerRefillEnergyForHardCurrency();
    // The scripted store grants nothing itself, so the coins are added by hand. This has to come
    // before Settle, because the refill is paid from the balance when the success arrives.
    currencies->IncreaseCurrency(Currency::SOFT, 1000);  // the pack's coins
    store->Settle(BuyItemResultCode::Success);
    EXPECT_EQ(Lives(), 5);
    // 89 coins and the pack's 1000 make 1089, less the refill's 90.
    EXPECT_EQ(Coins(), 999);
    // The leading numbers are the result codes, 3 for the failed purchase and 0 for the success,
    // in the order they were settled.
    EXPECT_EQ(notices, (std::vector<std::string>{"3 StackOfCoins SOFT", "0 StackOfCoins SOFT"}));
    ASSERT_EQ(modality->added.size(), 2u);
    EXPECT_EQ(modality->added[1].path, "Prefabs/Popup/Map/ShopNotificationPopup");
    EXPECT_TRUE(modality->added[1].overriding);
    EXPECT_TRUE(modality->added[1].stacking);
}

// The price is 90 when the popup opens and 40 when the button is pressed. The balance goes from
// 100 to 60, so the price is read again at the press and not kept from the opening.
TEST_F(LivesTest, OutOfLivesRefillsInPlaceAtThePriceReadAtThePress) {
    currencies->IncreaseCurrency(Currency::SOFT, 100);
    auto* popup = Make<ModalPopupOutOfLives>("OutOfLivesPopup");
    Signal<OutOfLivesPopupModalStarted>()->Dispatch();
    SetParameter("EnergyRefillCostSoftCurrency", "int", "40");
    Taps();
    popup->OnClickHandlerRefillEnergyForHardCurrency();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Coins(), 60);
    // Unlike get-more-lives, this popup stays on screen after a refill, and so there is no closing
    // sound.
    EXPECT_TRUE(popup->popupIsOnScreen);
    EXPECT_TRUE(Taps().empty());
}

// The presses are tried three times: before the test stores a preference, with 0 and with 1. Only
// the last may open anything, once for each popup.
TEST_F(LivesTest, AskingFriendsNeedsTheSocialPreferenceInBothPopups) {
    auto* more = Make<ModalPopupGetMoreLives>("GetMoreLivesPopup");
    auto* out = Make<ModalPopupOutOfLives>("OutOfLivesPopup");
    // Both popups are pressed through their common base, so the same call is checked on each.
    for (auto* popup : std::vector<LivesPopupBase*>{more, out}) popup->OnClickHandlerAskForLives();
    ZRPreferences::SetValue("isSocialNetworkAllowed", 0);
    for (auto* popup : std::vector<LivesPopupBase*>{more, out}) popup->OnClickHandlerAskForLives();
    EXPECT_EQ(asks, 0);
    EXPECT_TRUE(modality->added.empty());
    // The log has not been emptied in this test, so this covers the openings as well as the four
    // refused presses.
    EXPECT_TRUE(Taps().empty());

    ZRPreferences::SetValue("isSocialNetworkAllowed", 1);
    for (auto* popup : std::vector<LivesPopupBase*>{more, out}) popup->OnClickHandlerAskForLives();
    EXPECT_EQ(asks, 2);
    ASSERT_EQ(modality->added.size(), 2u);
    EXPECT_EQ(modality->added[0].path, "Prefabs/Popup/Map/AskForLivesPopup");
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::Masked);
    EXPECT_TRUE(modality->added[0].stacking);
}

TEST_F(LivesTest, OutOfLivesClosesWithItsOutAnimationAndOnlyTheCloseButtonSounds) {
    auto* popup = Make<ModalPopupOutOfLives>("OutOfLivesPopup");
    Signal<OutOfLivesPopupModalStarted>()->Dispatch();
    Taps();
    // The back button starts the closing without a sound; the popup stays open until the
    // out-finished signal comes.
    EXPECT_TRUE(back->Press());
    EXPECT_TRUE(Taps().empty());
    EXPECT_TRUE(popup->ModalView()->IsOpen()) << "waits for the out animation";
    Signal<OutOfLivesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    // Opened again so that the close button also starts from an open popup. Its sound is then the
    // only one in the log.
    popup->ModalView()->Open();
    popup->OnClickHandlerClose();
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
}

// Losing and gaining focus are tried in turn, each on a popup of its own. No out-finished signal
// is dispatched, so the closing cannot be waiting for an animation.
TEST_F(LivesTest, LivesFullClosesAtOnceOnAnyFocusChange) {
    for (bool focus : {false, true}) {
        auto* object = engine::SceneObject::Create("NotificationMaxEnergyPopup");
        object->AddComponent<AppModalView>();
        auto* popup = object->AddComponent<ModalPopupEnergyRestored>();
        context.AddView(*popup);
        Frame();
        popup->ModalView()->Open();
        Signal<EnergyRestoredPopupModalStarted>()->Dispatch();
        engine::Engine::Instance().SendApplicationFocus(focus);
        EXPECT_FALSE(popup->ModalView()->IsOpen()) << focus;
    }
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// Takes the place of the friends list in the popup and counts how often it is told to show itself.
// It is also a component, so it can sit on a scene object like a real view.
class FriendsList final : public engine::CopyableComponent<FriendsList>, public AskForLivesList {
public:
    int shown = 0;
    void CheckLoginAndShowleaderboard() override { ++shown; }
};

// Counts uploads only; the other calls do nothing and report a progress of 0.
class CountingSync final : public ISyncService {
public:
    int syncs = 0;
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override { ++syncs; }
    void GetServerTime() override {}
};

// Needs neither energy nor coins, so it stands on the plain popup world.
struct AskForLivesTest : LevelPopupWorld {
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    ModalPopupAskForLives* popup = nullptr;
    FriendsList* list = nullptr;

    void SetUp() override {
        // The sync service and both signals are bound before Popup joins the view, which has to
        // find them there.
        context.injectionBinder().Bind<ISyncService>().ToValue(std::shared_ptr<ISyncService>(sync));
        Signal<AskForLivesPopupModalStarted>();
        Signal<AskForLivesPopupAnimationOutFinished>();
        engine::SceneObject* object = nullptr;
        popup = Popup<ModalPopupAskForLives>("AskForLivesPopup", &object);
        object->AddComponent<engine::Animator>();
        list = engine::SceneObject::Create("Friends")->AddComponent<FriendsList>();
        // The list must be set before the started signal below, since that signal makes the popup
        // show it.
        popup->askForLivesView = list;
        popup->ModalView()->Open();
        Signal<AskForLivesPopupModalStarted>()->Dispatch();
    }
};

// The upload and the sound come at the press, while the closing waits for the out animation's
// signal. A single sync shows that the end of the animation does not upload again.
TEST_F(AskForLivesTest, ClosingWithoutSendingStillUploadsAndTheOutAnimationsEndCloses) {
    EXPECT_EQ(list->shown, 1);
    Taps();
    EXPECT_TRUE(back->Press());
    EXPECT_EQ(sync->syncs, 1);
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_TRUE(popup->ModalView()->IsOpen());
    Signal<AskForLivesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
}

TEST_F(AskForLivesTest, SendingClosesAtOnceWithoutTheOutAnimationOrItsOwnSync) {
    // The list dispatches the out-finished signal right after sending.
    Signal<AskForLivesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    // The popup's own upload belongs to the close press, and here there was none.
    EXPECT_EQ(sync->syncs, 0);
    // A second signal finds the popup already closed and must leave it so.
    Signal<AskForLivesPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// The pause popup's quit on the real energy system: the life and the report go
// at the press, the map only when the slide-out ends, and a second press is ignored.
struct PauseQuitTest : LevelPopupWorldOn<zintar::testing::EnergyTest> {};

TEST_F(PauseQuitTest, QuitTakesALifeAndReportsAtThePressOnceAndLeavesAtTheSlideOutsEnd) {
    NotFirstRun();
    // Three lives, so one quit leaves two and a second charge would show as one.
    StoreLives(3);
    Service();
    std::vector<std::string> reported;
    auto missions = std::make_shared<LevelMissionReported>();
    // Kind and text are folded into one string, so a single comparison checks both reports and
    // their order.
    missions->AddListener([&reported](const std::shared_ptr<LevelMissionReport>& report) {
        reported.push_back(report->kind == LevelMissionReport::Kind::Abandoned ? "missionAbandoned:" + report->text
                           : report->kind == LevelMissionReport::Kind::Powerup ? "powerup:" + report->text
                                                                               : "other");
    });
    auto* level = engine::SceneObject::Create("Game");
    auto* game = level->AddComponent<Game>();
    // Switched off before any frame is stepped, so the game does not run along with the popup.
    // What the quit needs from it is set by hand below.
    level->SetActive(false);
    game->level = std::make_shared<LevelConfigData>();
    game->level->id = "12";
    game->level->gameMode = GameDefinitions::GameModes::EVENT_MODE;  // lives apply whatever the map says
    game->energySystemService = service;
    game->levelMissionReported = missions;

    std::vector<ReasonForLeavingLevel> left;
    // Keeps the reason with each departure, so both their number and the cause can be checked.
    Signal<GoToMap>()->AddListener([&left](ReasonForLeavingLevel r) { left.push_back(r); });
    Signal<PausePanelModalStarted>();
    Signal<PausePanelAnimationInFinished>();
    Signal<PausePanelAnimationOutFinished>();
    Signal<BigCountdownModalStarted>();
    auto* pause = Popup<ModalPopupPausePanel>("PausePanel");
    pause->ModalView()->Open();
    Signal<PausePanelModalStarted>()->Dispatch();
    Signal<PausePanelAnimationInFinished>()->Dispatch();

    // Two presses with no frame between them. Only the first may count: lives go from 3 to 2, and
    // there are two reports instead of four.
    pause->OnClickHandlerQuit();
    pause->OnClickHandlerQuit();
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"missionAbandoned:QUIT", "powerup:ABANDONED"}));
    // Nothing has left the level yet, because the slide-out has not been reported as finished.
    EXPECT_TRUE(left.empty());
    Signal<PausePanelAnimationOutFinished>()->Dispatch();
    EXPECT_EQ(left, std::vector<ReasonForLeavingLevel>{ReasonForLeavingLevel::QUIT});
    // The world's destructor does not reset the game's shared state, so the test does it here.
    Game::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
