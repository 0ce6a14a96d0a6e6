// The road through the level's lesser popups on their default templates, in
// stepped frames, on the shipped level scene and its UI scene: the revive
// offer after a capture (revived by a rewarded video scripted through the
// SDK's stand-in buttons, free in the king's costume, or left to run out to
// the end screen), the pre-level booster offer bought for coins with its
// notification leading into play and the token used there, and the lives
// popups (out of lives over the end screen, get more lives on the map, ask
// for lives, lives full). The popups' clips run on their own animators and
// end in their relays' events; only the HUD's banner is dispatched by hand,
// as its relay would. What a leg changes is read back after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../hud/LevelUiWorld.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "contracts/economy/Currency.h"
#include "contracts/gameplay/ActorSignals.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "levelflow/endscreen/EndScreenLayout.h"
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "levelflow/layouts/LevelPopupLayouts.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/prelevel/ModalPopupPreLevel.h"
#include "platform/engine/Button.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"
#include "platform/engine/UiPointer.h"
#include "server/reachability/NetworkCheck.h"
#include "vexa/monetization/VexaAdDebugViews.h"

namespace Zintar::testing {
namespace {

using Plugins::Vexa::VexaRewardedAdsButtons;

class LevelPopupsRoad : public LevelUiWorld {
protected:
    std::vector<const char*> PlainPopups() const override { return {LevelUI::quitAppPath, LevelUI::pausePanelPath}; }
    void SetUp() override {
        LevelUiWorld::SetUp();
        engine::Tags::Define("TouchBlocker");
        engine::Screen::SetResolution(1600, 900);
        const nlohmann::json cost = {{"type", 0}, {"key", "SOFT"}, {"value", 100}};
        Config("item_config", "SummonDusko",
               nlohmann::json{{"id", "SummonDusko"}, {"name", "SummonDusko"}, {"quantity", 1}, {"itemType", 0},
                              {"costs", nlohmann::json::array({cost})}}
                   .dump());
        Config("item_config", "CostumeKing",
               nlohmann::json{{"id", "CostumeKing"}, {"name", "CostumeKing"}, {"quantity", 1}, {"itemType", 0}}.dump());
        Parameter("EnergySystemMaxCharge", "int", "5");  // the shipped content holds no lives yet
        // The probe of the network check answers from a loopback server.
        probe.On("GET", "/", {200, "ok"});
        Parameter("NetworkCheckUrl", "string", probe.Url("/"));
        AddScenes();
        EndScreenLayout::RegisterTemplate();
        LevelPopupLayouts::RegisterTemplates();
    }
    void TearDown() override {
        LevelUiWorld::TearDown();
    }
    static void AddScenes() {
        for (const char* shipped : {"MainMenu", "Load", "Game", "LevelUI"}) engine::SceneManager::AddScene(shipped);
        for (const char* standIn : {"Corridor", "Map", "MapUI"})
            engine::SceneManager::AddScene(standIn, [standIn] { engine::SceneObject::Create(std::string(standIn) + "Root"); });
    }
    void Open() {
        RunStartUp();
        if (HasFatalFailure()) return;
        GameDefinitions::AddObjectives();
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
        ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10)) << "no loader in the opening scene";
    }
    template <class T>
    std::shared_ptr<T> Model() {
        return GameBinder().GetInstance<T>();
    }
    std::vector<std::string> Scenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    bool LoadedScenes(const std::vector<std::string>& expected) {
        return FramesUntil([&] { return Scenes() == expected && LevelLoader::Loader()->progressBarAmount() >= 1.0f; },
                           120);
    }
    // The level through the loader into its briefing; the banner's relay events as it would send them.
    Game* ToBriefingEnd(const std::string& levelId, const std::function<void()>& beforeBooster = nullptr) {
        Model<MatchStateModel>()->StartMatchInLevel(levelId);
        LevelLoaderBase::LoadLevel();
        EXPECT_TRUE(LoadedScenes({"Game", "LevelUI"}));
        Game* level = nullptr;
        EXPECT_TRUE(FramesUntil([&] { return (level = Game::game()) && level->state == State::BRIEFING; }, 10));
        if (!level) return nullptr;
        game = level;
        hud = engine::FindObjectOfType<LevelUI>();
        Signal<ObjectiveSlideInFinished>()->Dispatch();
        Seconds(1.3f);  // the HUD's banner wait
        if (beforeBooster) beforeBooster();
        Signal<BriefingFinished>()->Dispatch();
        return level;
    }
    // Into play: the booster popup decides on its own; without an offer play starts at once.
    Game* ToPlay(const std::string& levelId) {
        Game* level = ToBriefingEnd(levelId);
        if (!level) return nullptr;
        EXPECT_TRUE(FramesUntil([&] { return level->state == State::PLAYING; }, 5)) << "play never started";
        return level;
    }
    // A capture, as the hero reports it, then the frames until the revive popup is in front.
    ModalPopupRevive* CaughtToTheRevive() {
        Signal<Caught>()->Dispatch();
        const bool shown = FramesUntil([&] { return Front() == LevelPopupLayouts::revivePath; }, 4 * 60);
        EXPECT_TRUE(shown) << "no revive popup after the end animations";
        if (!shown) return nullptr;
        auto* revive = engine::FindObjectOfType<ModalPopupRevive>();
        EXPECT_NE(revive, nullptr);
        return revive;
    }
    static engine::Button* ButtonOf(engine::Component* view, const std::string& name) {
        auto& root = view->sceneObject().transform();
        for (int i = 0; i < root.childCount(); ++i) {
            auto& child = root.GetChild(i)->sceneObject();
            if (child.name() == name) return child.GetComponent<engine::Button>();
        }
        return nullptr;
    }
    static void Press(engine::Component* view, const std::string& name) {
        auto* button = ButtonOf(view, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(engine::UiPointer::Press(*button)) << name << " is not reachable";
    }
    // The SDK stand-in's video, pressed through as a player would.
    static void WatchTheVideo(bool rewarded) {
        VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
        ASSERT_NE(buttons, nullptr);
        ASSERT_TRUE(buttons->IsVisible()) << "no video shown";
        for (const char* caption : {"Will Show", rewarded ? "Should Reward" : "Should Not Reward", "Close"}) {
            engine::Button* button = buttons->ButtonNamed(caption);
            ASSERT_NE(button, nullptr) << caption;
            ASSERT_TRUE(engine::UiPointer::Press(*button)) << caption;
        }
    }
    // Seeds the engine's random numbers so that the next draw in [0, 101) is above 50 (an offer).
    static void SeedForAnOffer() {
        for (unsigned seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 101) > 50) {
                engine::Random::InitState(seed);
                return;
            }
        }
    }
    std::shared_ptr<IModalityManager> Popups() { return Model<IModalityManager>(); }
    // Opens the popup as its opener does (a new handle, masked, with the flags), then its started signal.
    template <class Started>
    void OpenPopup(const char* path, bool stacking) {
        Popups()->Add(std::make_shared<AppModalHandle<>>(std::string(path), IModalMaskType::Masked), true, stacking);
        Signal<Started>()->Dispatch();
        Frame();
    }
    // The network check's probe answered (it runs on another thread).
    void Online() {
        auto network = Model<NetworkCheck>();
        // Frames of the game's own length; the real-time cap only catches a probe that never answers.
        ASSERT_TRUE(zintar::testing::StepUntil([&] { return network->HasInternetConnection(); },
                                               {.frames = 0, .dt = kFrame, .realSeconds = 30}))
            << "the loopback probe never answered";
    }
    // The process ends and starts again on the same data folder.
    void Restart() {
        db->Terminate();
        engine::Engine::ResetForTests();
        ResetIocStatics();
        db = std::shared_ptr<GameDB>(Start());
        StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
        });
        RunStartUp();
    }

    zintar::testing::LoopbackHttpServer probe;
};

TEST_F(LevelPopupsRoad, ACaughtHeroIsRevivedByAWatchedVideoAndPlaysOn) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(ToPlay("2"), nullptr);
    std::vector<int> revived;
    Signal<ReviveSuccess>()->AddListener([&](int seconds) { revived.push_back(seconds); });
    Seconds(1.0f);
    const float clock = game->levelTimeLeft;

    ModalPopupRevive* revive = CaughtToTheRevive();
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->sceneObject().activeInHierarchy()) << "the popup the HUD opened shows";
    EXPECT_EQ(revive->reviveTitle->text, "Busted!");
    EXPECT_EQ(revive->additionalTimeAloneNum->text, "+10");
    EXPECT_FALSE(revive->freeReviveText->activeSelf());
    EXPECT_FALSE(ButtonOf(revive, "ContinueAlone")->interactable) << "not pressable before the slide-in ends";
    Seconds(0.5f);
    EXPECT_TRUE(game->isPaused) << "the slide-in's end pauses the level";
    EXPECT_TRUE(ButtonOf(revive, "ContinueAlone")->interactable);
    EXPECT_LT(revive->currentReviveTime, 5.0f) << "the countdown runs on real time while paused";

    Press(revive, "ContinueAlone");
    WatchTheVideo(true);
    ASSERT_TRUE(FramesUntil([&] { return !revived.empty(); }, 60)) << "the slide-out never ended";
    EXPECT_EQ(revived, std::vector<int>{10});
    EXPECT_TRUE(game->RVWatchedForRevive);
    Frame();
    EXPECT_EQ(game->state, State::PLAYING);
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(Front(), "") << "the popup closed";
    EXPECT_FALSE(revive->sceneObject().activeInHierarchy());
    EXPECT_GT(game->levelTimeLeft, clock) << "the revive's seconds were added";
    const float after = game->levelTimeLeft;
    Seconds(1.0f);
    EXPECT_LT(game->levelTimeLeft, after) << "the clock runs again";
}

TEST_F(LevelPopupsRoad, TheKingsCostumeRevivesFreeOncePerLevelAndAnOfferLeftToRunOutEndsOnTheEndScreen) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    auto inventory = Model<InventoryStateModel>();
    ASSERT_TRUE(inventory->IncreaseQuantity("CostumeKing", 1));
    ASSERT_TRUE(inventory->SetItemInUse("CostumeKing"));
    ASSERT_NE(ToPlay("5"), nullptr);
    std::vector<std::string> outcomes;
    Signal<ReviveSuccess>()->AddListener([&](int s) { outcomes.push_back("success " + std::to_string(s)); });
    Signal<ReviveFailed>()->AddListener([&](ReasonForRevive r) { outcomes.push_back("failed " + std::to_string(int(r))); });

    // The costume's revive: continue succeeds without a video, and the level id's free revive is used up.
    ModalPopupRevive* revive = CaughtToTheRevive();
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->freeReviveText->activeSelf());
    Seconds(0.5f);
    Press(revive, "ContinueAlone");
    EXPECT_FALSE(VexaRewardedAdsButtons::Existing() && VexaRewardedAdsButtons::Existing()->IsVisible()) << "no video";
    ASSERT_TRUE(FramesUntil([&] { return !outcomes.empty(); }, 60));
    EXPECT_EQ(outcomes, std::vector<std::string>{"success 10"});
    EXPECT_TRUE(Model<MapStateModel>()->IsFreeReviveUsedInLevel("5"));
    Frame();
    EXPECT_EQ(game->state, State::PLAYING);

    // A retry's new play may offer the video again; that offer is not free, and left alone it runs out.
    auto currency = Model<CurrencyStateModel>();
    currency->IncreaseCurrency(CurrenciesType::energy, 1);
    const int lives = currency->GetCurrencyAmount(CurrenciesType::energy);
    Game* before = game;
    Signal<LevelRetry>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Game::game() && Game::game() != before; }, 240)) << "no retry";
    ASSERT_NE(ToPlay("5"), nullptr);
    outcomes.clear();
    revive = CaughtToTheRevive();
    ASSERT_NE(revive, nullptr);
    EXPECT_FALSE(revive->freeReviveText->activeSelf()) << "the free revive of this level id is used";
    Seconds(4.0f);
    EXPECT_TRUE(outcomes.empty()) << "still counting";
    EXPECT_EQ(revive->reviveCounter->text, "1");
    ASSERT_TRUE(FramesUntil([&] { return !outcomes.empty(); }, 2 * 60)) << "the offer never ran out";
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed 0"});
    ASSERT_TRUE(FramesUntil([&] { return Front() == LevelUI::endScreenPath; }, 60)) << "no end screen";
    EXPECT_EQ(game->state, State::SHOWING_ENDSCREEN);
    EXPECT_EQ(currency->GetCurrencyAmount(CurrenciesType::energy), lives - 1) << "the final failure takes a life";

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Model<MapStateModel>()->IsFreeReviveUsedInLevel("5"));
    EXPECT_EQ(Model<CurrencyStateModel>()->GetCurrencyAmount(CurrenciesType::energy), lives - 1);
}

TEST_F(LevelPopupsRoad, ABoosterBoughtForCoinsShowsItsNotificationThenPlayStartsAndTheTokenSummonsTheFriend) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    Online();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Model<ProgressStateModel>()->ReportLevel(5)) << "a player who has won level 5 is offered boosters";
    auto currency = Model<CurrencyStateModel>();
    currency->IncreaseCurrency(Currency::SOFT, 150);
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    auto inventory = Model<InventoryStateModel>();
    const int tokens = inventory->GetQuantity("SummonDusko");
    std::vector<bool> notifications;
    Signal<BoosterNotificationAnimStarted>()->AddListener([&](bool shown) { notifications.push_back(shown); });
    int summoned = 0;
    Signal<DuskoPowerupPicked>()->AddListener([&] { ++summoned; });

    ASSERT_NE(ToBriefingEnd("6", SeedForAnOffer), nullptr);
    ASSERT_EQ(Front(), LevelPopupLayouts::prelevelBoosterPath) << "the offer is made";
    auto* booster = engine::FindObjectOfType<ModalPopupPrelevelBooster>();
    ASSERT_NE(booster, nullptr);
    EXPECT_TRUE(booster->sceneObject().activeInHierarchy());
    EXPECT_EQ(booster->Counter->text, "6");
    EXPECT_EQ(booster->coinButtonPriceAmount->text, "100");
    EXPECT_EQ(booster->coinBoxAmount->text, std::to_string(soft));
    EXPECT_EQ(game->state, State::SHOWING_PRE_BOOSTER);
    Seconds(0.5f);
    Press(booster, "BuyForCoins");
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft - 100);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), tokens + 1);

    // The slide-out, then the notification with the friend's face; its clip's end starts play.
    ASSERT_TRUE(FramesUntil([&] { return !notifications.empty(); }, 60)) << "the booster's slide-out never ended";
    EXPECT_EQ(notifications, std::vector<bool>{true});
    EXPECT_EQ(Front(), "");
    auto* notification = engine::FindObjectOfType<ModalBoosterNotification>();
    ASSERT_NE(notification, nullptr);
    EXPECT_TRUE(notification->sceneObject().activeInHierarchy());
    EXPECT_EQ(notification->iconImage->sprite, notification->iconQuilly) << "the face of the hero not playing";
    Seconds(1.0f);
    EXPECT_EQ(game->state, State::SHOWING_PRE_BOOSTER) << "the notification still plays";
    Seconds(0.6f);
    EXPECT_EQ(game->state, State::PLAYING);
    EXPECT_EQ(game->numberBoughtBoosters, 1);

    // The token bought is the summon button's: pressed in play, it calls the friend.
    EXPECT_EQ(hud->powerUpCounter->text, std::to_string(tokens + 1));
    hud->OnClickHandlerPowerUp();
    EXPECT_EQ(summoned, 1);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), tokens);

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT), soft - 100);
    EXPECT_EQ(Model<InventoryStateModel>()->GetQuantity("SummonDusko"), tokens);
}

TEST_F(LevelPopupsRoad, ABoosterEarnedByAWatchedVideoGivesOneTokenAndAnUnwatchedOneLetsTheCountdownGoOn) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    Online();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Model<ProgressStateModel>()->ReportLevel(5));
    auto inventory = Model<InventoryStateModel>();
    const int tokens = inventory->GetQuantity("SummonDusko");
    std::vector<bool> notifications;
    Signal<BoosterNotificationAnimStarted>()->AddListener([&](bool shown) { notifications.push_back(shown); });

    ASSERT_NE(ToBriefingEnd("6", SeedForAnOffer), nullptr);
    ASSERT_EQ(Front(), LevelPopupLayouts::prelevelBoosterPath);
    auto* booster = engine::FindObjectOfType<ModalPopupPrelevelBooster>();
    ASSERT_NE(booster, nullptr);
    Seconds(0.5f);
    ASSERT_TRUE(ButtonOf(booster, "WatchVideo")->interactable) << "online with a video ready";

    // Skipped: nothing granted, and the countdown goes on from where it stood.
    Press(booster, "WatchVideo");
    const float held = booster->currentEndTime;
    WatchTheVideo(false);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), tokens);
    Seconds(0.5f);
    EXPECT_LT(booster->currentEndTime, held) << "counting again";
    EXPECT_TRUE(notifications.empty());

    // Watched: exactly one token, the notification shown, then play.
    Press(booster, "WatchVideo");
    WatchTheVideo(true);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), tokens + 1);
    ASSERT_TRUE(FramesUntil([&] { return !notifications.empty(); }, 60));
    EXPECT_EQ(notifications, std::vector<bool>{true});
    ASSERT_TRUE(FramesUntil([&] { return game->state == State::PLAYING; }, 2 * 60)) << "the notification never ended";
    EXPECT_EQ(game->numberBoughtBoosters, 1);
    EXPECT_EQ(inventory->GetQuantity("SummonDusko"), tokens + 1);

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model<InventoryStateModel>()->GetQuantity("SummonDusko"), tokens + 1);
}

TEST_F(LevelPopupsRoad, OutOfLivesOverTheEndScreenRefillsOnlyMissingLivesAndAsksFriendsOnlyWhenAllowed) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    auto energy = Model<EnergySystemService>();
    energy->ConsumeEnergy(energy->EnergyAmount());
    auto currency = Model<CurrencyStateModel>();
    currency->IncreaseCurrency(Currency::SOFT, 250);
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);

    // No video ready: a capture is final and the end screen shows.
    ASSERT_NE(ToPlay("2"), nullptr);
    ASSERT_NE(VexaRewardedAdsButtons::Instance(), nullptr);
    VexaRewardedAdsButtons::Instance()->SetAdIsReady(false);
    Signal<Caught>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Front() == LevelUI::endScreenPath; }, 4 * 60)) << "no end screen";
    Frame();
    auto* screen = engine::FindObjectOfType<ModalPopupEndScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(energy->EnergyAmount(), 0);

    // The end screen's control: the out-of-lives popup over it, with the time to the next life.
    screen->OpenOutOfLivesPopup();
    ASSERT_EQ(Front(), LevelPopupLayouts::outOfLivesPath);
    Frame();
    auto* lives = engine::FindObjectOfType<ModalPopupOutOfLives>();
    ASSERT_NE(lives, nullptr);
    EXPECT_TRUE(lives->sceneObject().activeInHierarchy());
    EXPECT_FALSE(lives->timerCounter->text.empty()) << "the time to the next life";
    EXPECT_EQ(lives->refillHardCurrencyText->text, "100");

    // The refill for coins: the lives to the maximum and the price, the popup stays; again while full, refused.
    Press(lives, "Refill");
    EXPECT_TRUE(energy->IsEnergyFull());
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft - 100);
    EXPECT_EQ(Front(), LevelPopupLayouts::outOfLivesPath);
    Press(lives, "Refill");
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft - 100) << "no coins taken while lives are full";

    // Closed, it slides out through the level's relay and the end screen is in front again.
    Press(lives, "Close");
    ASSERT_TRUE(FramesUntil([&] { return Front() == LevelUI::endScreenPath; }, 60)) << "the popup never slid out";
    EXPECT_TRUE(screen->sceneObject().activeInHierarchy());

    // Asking friends: nothing while the social network is not allowed; allowed, the list stacks on top
    // and its close slides it out back to the out-of-lives popup (its upload's end then closes the end
    // screen, as a finished sync does).
    screen->OpenOutOfLivesPopup();
    Frame();
    lives = engine::FindObjectOfType<ModalPopupOutOfLives>();
    ASSERT_NE(lives, nullptr);
    Press(lives, "AskFriends");
    EXPECT_EQ(Front(), LevelPopupLayouts::outOfLivesPath) << "no ask-for-lives popup without the preference";
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    Press(lives, "AskFriends");
    ASSERT_EQ(Front(), LevelPopupLayouts::askForLivesPath);
    Frame();
    auto* ask = engine::FindObjectOfType<ModalPopupAskForLives>();
    ASSERT_NE(ask, nullptr);
    Seconds(0.5f);
    Press(ask, "Close");
    ASSERT_TRUE(FramesUntil([&] { return Front() == LevelPopupLayouts::outOfLivesPath; }, 60))
        << "the ask-for-lives popup never slid out";
    const int full = energy->EnergyAmount();

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT), soft - 100);
    EXPECT_EQ(Model<EnergySystemService>()->EnergyAmount(), full);
}

TEST_F(LevelPopupsRoad, OnTheMapGetMoreLivesFollowsTheLivesRefillsOnlyMissingOnesAndTheLivesFullNoticeCloses) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    LevelLoaderBase::LoadMap();
    ASSERT_TRUE(LoadedScenes({"Map", "MapUI"}));
    auto energy = Model<EnergySystemService>();
    ASSERT_TRUE(energy->IsEnergyFull());
    auto currency = Model<CurrencyStateModel>();
    currency->IncreaseCurrency(Currency::SOFT, 250);
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);

    OpenPopup<GetMoreLivesPopupModalStarted>(LevelPopupLayouts::getMoreLivesPath, false);
    ASSERT_EQ(Front(), LevelPopupLayouts::getMoreLivesPath);
    auto* popup = engine::FindObjectOfType<ModalPopupGetMoreLives>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->timerText->text, "LIVES FULL");
    EXPECT_EQ(popup->timerCounter->text, "");
    Press(popup, "Refill");
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft) << "refused while full";
    Press(popup, "AskFriends");
    EXPECT_EQ(Front(), LevelPopupLayouts::getMoreLivesPath) << "the social network is not allowed";

    // A life used: the caption turns in the next frame; the refill adds it back for the price and closes.
    energy->ConsumeEnergy(1);
    Frame();
    EXPECT_EQ(popup->timerText->text, "NEW LIFE IN");
    EXPECT_FALSE(popup->timerCounter->text.empty());
    Press(popup, "Refill");
    EXPECT_TRUE(energy->IsEnergyFull());
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft - 100);
    ASSERT_TRUE(FramesUntil([&] { return Front().empty(); }, 60)) << "the popup never slid out";

    // The lives-full notice, as the map opens it, closes on its button at once.
    OpenPopup<EnergyRestoredPopupModalStarted>(LevelPopupLayouts::livesFullPath, true);
    ASSERT_EQ(Front(), LevelPopupLayouts::livesFullPath);
    auto* notice = engine::FindObjectOfType<ModalPopupEnergyRestored>();
    ASSERT_NE(notice, nullptr);
    Press(notice, "Close");
    EXPECT_EQ(Front(), "");

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model<CurrencyStateModel>()->GetCurrencyAmount(Currency::SOFT), soft - 100);
    EXPECT_TRUE(Model<EnergySystemService>()->IsEnergyFull());
}

// The map's pre-level popup on its default template: its buttons wait for the slide-in, then play starts
// the match in the station's level and loads it once the slide-out has ended.
TEST_F(LevelPopupsRoad, OnTheMapThePreLevelPopupsPlayButtonLoadsTheStationsLevelAfterItsSlideOut) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    LevelLoaderBase::LoadMap();
    ASSERT_TRUE(LoadedScenes({"Map", "MapUI"}));
    Popups()->Add(std::make_shared<AppModalHandle<>>(std::string(LevelPopupLayouts::preLevelPath), IModalMaskType::Masked),
                  true, false);
    Signal<PreLevelPopupModalStarted>()->Dispatch(1);
    Frame();
    ASSERT_EQ(Front(), LevelPopupLayouts::preLevelPath);
    auto* popup = engine::FindObjectOfType<ModalPopupPreLevel>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text, "Level " + popup->levelName);
    EXPECT_FALSE(popup->levelName.empty());
    auto* play = ButtonOf(popup, "Play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->interactable) << "pressable before the slide-in has ended";
    ASSERT_TRUE(FramesUntil([&] { return play->interactable; }, 60)) << "the slide-in never ended";
    EXPECT_TRUE(ButtonOf(popup, "Close")->interactable);
    const std::string level = popup->levelName;
    Press(popup, "Play");
    EXPECT_EQ(Front(), LevelPopupLayouts::preLevelPath) << "still up while it slides out";
    ASSERT_TRUE(LoadedScenes({"Game", "LevelUI"})) << "play never loaded the level";
    EXPECT_EQ(Model<MatchStateModel>()->GetLevel(), std::optional<std::string>(level));
    EXPECT_EQ(Front(), "");
}

// Its close button only closes: no match, the map stays.
TEST_F(LevelPopupsRoad, OnTheMapThePreLevelPopupsCloseButtonLeavesTheMap) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    LevelLoaderBase::LoadMap();
    ASSERT_TRUE(LoadedScenes({"Map", "MapUI"}));
    Popups()->Add(std::make_shared<AppModalHandle<>>(std::string(LevelPopupLayouts::preLevelPath), IModalMaskType::Masked),
                  true, false);
    Signal<PreLevelPopupModalStarted>()->Dispatch(0);
    auto* popup = engine::FindObjectOfType<ModalPopupPreLevel>();
    ASSERT_NE(popup, nullptr);
    auto* close = ButtonOf(popup, "Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return close->interactable; }, 60));
    Press(popup, "Close");
    ASSERT_TRUE(FramesUntil([&] { return Front().empty(); }, 60)) << "the popup never slid out";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Map", "MapUI"}));
    EXPECT_EQ(Model<MatchStateModel>()->GetLevel(), std::nullopt);
}

// Whether the template at the path is a popup of that view on its state machine.
template <class Popup>
bool Holds(const char* path) {
    auto* root = engine::Resources::LoadTemplate(path);
    return root && root->GetComponent<Popup>() && root->GetComponent<AppModalView>();
}

// The content's own template at a path wins over the default layout; the other paths get theirs.
TEST(LevelPopupLayoutsRegistration, AContentTemplateIsKeptAndTheOtherPathsGetTheirDefaultPopups) {
    engine::Engine::ResetForTests();
    engine::Resources::AddTemplate(LevelPopupLayouts::revivePath, "ContentRevive",
                                   [](engine::SceneObject& root) { root.AddComponent<AppModalView>(); });
    LevelPopupLayouts::RegisterTemplates();
    auto* content = engine::Resources::LoadTemplate(LevelPopupLayouts::revivePath);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->name(), "ContentRevive");
    EXPECT_EQ(content->GetComponent<ModalPopupRevive>(), nullptr);
    EXPECT_TRUE(Holds<ModalPopupPrelevelBooster>(LevelPopupLayouts::prelevelBoosterPath));
    EXPECT_TRUE(Holds<ModalPopupOutOfLives>(LevelPopupLayouts::outOfLivesPath));
    EXPECT_TRUE(Holds<ModalPopupGetMoreLives>(LevelPopupLayouts::getMoreLivesPath));
    EXPECT_TRUE(Holds<ModalPopupAskForLives>(LevelPopupLayouts::askForLivesPath));
    EXPECT_TRUE(Holds<ModalPopupEnergyRestored>(LevelPopupLayouts::livesFullPath));
    EXPECT_TRUE(Holds<ModalPopupPreLevel>(LevelPopupLayouts::preLevelPath));
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
