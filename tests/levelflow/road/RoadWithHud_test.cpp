// The road of a level with the level HUD in its UI scene and the real end
// screen opened by it through the popup manager: the shipped opening scene's
// loader, the pre-level popup's play on the map, the shipped level scene and
// UI scene (the HUD's default layout), the shipped end screen template,
// the HUD's pause with the resume countdown on real time, a win played by
// touch to the end screen's reveal, then next (the map),
// restart (the level again, the win stored) and, after a lost level, retry.
// The banner's, the booster notification's and the end screen's animation
// ends are dispatched as their relays dispatch them; the corridor and map
// scenes are stand-ins until theirs ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../hud/LevelUiWorld.h"
#include "contracts/map/NotConnectedPart.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "gameplay/tutorial/TutorialLevel.h"
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "levelflow/popups/ModalBigCountdown.h"
#include "levelflow/popups/ModalPopupPausePanel.h"
#include "levelflow/prelevel/ModalPopupPreLevel.h"
#include "contracts/vexa/IRewardedAds.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"

namespace Zintar::testing {
namespace {

using Cause = LevelEndCause;

// No rewarded video is ever ready: a failure is final.
class NoAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return false; }
};

class RoadWithHudTest : public LevelUiWorld {
protected:
    static constexpr const char* preLevelPath = "Prefabs/Popup/Map/PreLevelPopup";
    std::vector<const char*> PlainPopups() const override {
        return {LevelUI::revivePath, LevelUI::quitAppPath, ModalPopupEndScreen::outOfLivesPath};
    }
    void SetUp() override {
        LevelUiWorld::SetUp();
        engine::Tags::Define("TouchBlocker");
        engine::Screen::SetResolution(1600, 900);
        auto map = nlohmann::json::parse(Scalar(Local(), "SELECT map_config_data FROM map_config WHERE map_config_id = 'Default'"));
        map.update(nlohmann::json{{"threeStarWinsImageNames", {"win3"}},
                                  {"lessThanThreeStarWinsImageNames", {"win"}},
                                  {"loseOnBustedImageNames", {"busted"}},
                                  {"loseOnTimeOutImageNames", {"timeout"}},
                                  {"loseOnObjectiveFailedImageNames", {"objective"}},
                                  {"loseOnAllPatronsLeftImageNames", {"left"}}});
        Config("map_config", "Default", map.dump());
        // The shipped scenes (the UI scene holds the HUD's default layout), stand-ins for the
        // corridor and the map; the end screen is the shipped default template.
        for (const char* shipped : {"MainMenu", "Load", "Game", "LevelUI"}) engine::SceneManager::AddScene(shipped);
        for (const char* standIn : {"Corridor", "Map", "MapUI"})
            engine::SceneManager::AddScene(standIn, [standIn] { engine::SceneObject::Create(std::string(standIn) + "Root"); });
        // The pre-level popup the map opens at a station, with what it shows.
        engine::Resources::AddTemplate(preLevelPath, "PreLevelPopup", [](engine::SceneObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<AppModalView>();
            root.AddComponent<engine::Animator>();
            auto* popup = root.AddComponent<ModalPopupPreLevel>();
            popup->title = On<engine::Text>(root, "Title");
            popup->gradeText = On<engine::Text>(root, "Grade");
            popup->redCircleGrade = Under(root, "RedCircle");
            popup->star1 = On<engine::Image>(root, "Star1");
            popup->star2 = On<engine::Image>(root, "Star2");
            popup->star3 = On<engine::Image>(root, "Star3");
            popup->lights = On<engine::Image>(root, "Lights");
            auto* goalArea = Under(root, "GoalArea");
            goalArea->AddComponent<engine::RectTransform>();
            popup->goalScore = On<engine::Text>(*goalArea, "Goal");
            popup->goalScorePrefix = On<engine::Text>(*goalArea, "Prefix");
            auto* row = Under(root, "ObjectiveRow");
            popup->objective1Text = On<engine::Text>(*row, "Objective");
            popup->objective1Image = On<engine::Image>(*row, "ObjectiveIcon");
            popup->startButton = On<engine::Button>(root, "Play");
            popup->closeButton = On<engine::Button>(root, "Close");
            popup->bottomPart = Under(root, "Bottom");
        });
        // The pause popup and its resume countdown, with what they show.
        engine::Resources::AddTemplate(LevelUI::pausePanelPath, "PausePanel", [](engine::SceneObject& root) {
            root.AddComponent<AppModalView>();
            root.AddComponent<engine::Animator>();
            auto* pause = root.AddComponent<ModalPopupPausePanel>();
            pause->duskoPauseImage = Under(root, "Dusko");
            pause->vossaPauseImage = Under(root, "Vossa");
        });
        engine::Resources::AddTemplate(ModalPopupPausePanel::countdownPath, "BigCountdown", [](engine::SceneObject& root) {
            root.AddComponent<AppModalView>();
            auto* countdown = root.AddComponent<ModalBigCountdown>();
            countdown->countdownOne = Under(root, "1");
            countdown->countdownTwo = Under(root, "2");
            countdown->countdownThree = Under(root, "3");
        });
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        LevelUiWorld::TearDown();
    }

    static engine::SceneObject* Under(engine::SceneObject& parent, const std::string& name) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetParent(&parent.transform(), false);
        return o;
    }
    template <class C>
    static C* On(engine::SceneObject& parent, const std::string& name) {
        return Under(parent, name)->AddComponent<C>();
    }
    void Open() {
        RunStartUp();
        if (HasFatalFailure()) return;
        GameDefinitions::AddObjectives();
        Listen();
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
        ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10)) << "no loader in the opening scene";
    }
    std::vector<std::string> Scenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    // Frames until the scenes are exactly these and the loader's bar is full.
    bool LoadedScenes(const std::vector<std::string>& expected) {
        return FramesUntil([&] { return Scenes() == expected && LevelLoader::Loader()->progressBarAmount() >= 1.0f; },
                           120);
    }
    // The level of the loaded scenes, through the banner (its relay's events) and the booster, playing.
    Game* ToPlay() {
        Game* level = nullptr;
        EXPECT_TRUE(FramesUntil([&] { return (level = Game::game()) && level->state == State::BRIEFING; }, 10));
        if (!level) return nullptr;
        game = level;
        GameBinder().GetInstance<InventoryStateModel>()->SetAllItemsUnUsed();
        Signal<ObjectiveSlideInFinished>()->Dispatch();
        Seconds(1.3f);  // the HUD's banner wait
        Signal<BriefingFinished>()->Dispatch();
        Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
        EXPECT_EQ(level->state, State::PLAYING);
        return level;
    }
    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        engine::Touch touch;
        touch.position = {(x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }
    // Holds the first patron until the massive win, then waits for the end screen to show.
    ModalPopupEndScreen* WinToTheEndScreen() {
        Touch(-5, -1);
        const bool won = FramesUntil([&] { return game->matchStatus == MatchStatus::Won; }, 40 * 60);
        engine::Input::SetTouches({});
        EXPECT_TRUE(won) << game->mealsEaten << " meals";
        if (!won) return nullptr;
        return ToTheEndScreen();
    }
    ModalPopupEndScreen* ToTheEndScreen() {
        const bool shown = FramesUntil([&] { return Front() == LevelUI::endScreenPath; }, 8 * 60);
        EXPECT_TRUE(shown) << "the HUD never opened the end screen";
        if (!shown) return nullptr;
        Frame();  // the pooled instance starts in the frame after it is shown
        auto* screen = engine::FindObjectOfType<ModalPopupEndScreen>();
        Signal<EndScreenAnimationInFinished>()->Dispatch();
        return screen;
    }

};

TEST_F(RoadWithHudTest, FromThePreLevelPopupThroughPauseAndCountdownToTheEndScreensRevealNextRestartAndRetry) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> levelScenes{"Game", "LevelUI"}, mapScenes{"Map", "MapUI"};

    // On the map, the first station's pre-level popup (as the map opens it); play starts the
    // match and loads the level once its slide-out has ended.
    LevelLoaderBase::LoadMap();
    ASSERT_TRUE(LoadedScenes(mapScenes));
    GameBinder().GetInstance<IModalityManager>()->Add(
        std::make_shared<AppModalHandle<>>(std::string(preLevelPath), IModalMaskType::Masked), true, false);
    Signal<PreLevelPopupModalStarted>()->Dispatch(0);
    ASSERT_EQ(Front(), preLevelPath);
    Frame();
    auto* preLevel = engine::FindObjectOfType<ModalPopupPreLevel>();
    ASSERT_NE(preLevel, nullptr);
    EXPECT_EQ(preLevel->title->text, "Level 1");
    Signal<PreLevelPopupAnimationInFinished>()->Dispatch();
    preLevel->OnClickHandlerStart();
    Signal<PreLevelPopupAnimationOutFinished>()->Dispatch();
    EXPECT_EQ(GameBinder().GetInstance<MatchStateModel>()->GetLevel(), std::optional<std::string>("1"));

    // Into level 1 with its HUD; a win shows the end screen, which reveals three stars and the coins.
    ASSERT_TRUE(LoadedScenes(levelScenes));
    ASSERT_NE(ToPlay(), nullptr);
    auto* hud = engine::FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr) << "the HUD of the UI scene";

    // The HUD's pause: the level stops; resume runs the three-second countdown on real time.
    Seconds(1.0f);
    hud->OnClickHandlerPause();
    ASSERT_EQ(Front(), LevelUI::pausePanelPath);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Frame();
    Signal<PausePanelAnimationInFinished>()->Dispatch();
    auto* pause = engine::FindObjectOfType<ModalPopupPausePanel>();
    ASSERT_NE(pause, nullptr);
    pause->OnClickHandlerResume();
    Signal<PausePanelAnimationOutFinished>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Front() == ModalPopupPausePanel::countdownPath; }, 5)) << "no countdown";
    const float clock = game->levelTimeLeft;
    Seconds(2.8f);
    EXPECT_TRUE(game->isPaused) << "still counting down";
    EXPECT_EQ(game->levelTimeLeft, clock) << "the clock stands during the countdown";
    Seconds(0.4f);
    EXPECT_FALSE(game->isPaused) << "resumed after three seconds of real time";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(0.5f);
    EXPECT_LT(game->levelTimeLeft, clock);

    ModalPopupEndScreen* screen = WinToTheEndScreen();
    ASSERT_NE(screen, nullptr);
    Seconds(3.0f);
    EXPECT_EQ(screen->winStar3->sprite, screen->starOn) << "the third star revealed";
    EXPECT_EQ(screen->winGrade->text, "A+");

    // Next: the match is stored and the map shows.
    screen->OnClickHandlerNextLevel();
    Signal<EndScreenAnimationOutFinished>()->Dispatch();
    ASSERT_TRUE(LoadedScenes(mapScenes)) << "not on the map";
    auto levels = GameBinder().GetInstance<LevelStateModel>();
    EXPECT_EQ(levels->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 3);

    // Again, then restart: the level's scenes load anew on a new match.
    GameBinder().GetInstance<MatchStateModel>()->StartMatchInLevel("1");
    LevelLoaderBase::LoadLevel();
    ASSERT_TRUE(LoadedScenes(levelScenes));
    ASSERT_NE(ToPlay(), nullptr);
    screen = WinToTheEndScreen();
    ASSERT_NE(screen, nullptr);
    Game* before = game;
    screen->OnClickHandlerRestart();
    Signal<EndScreenAnimationOutFinished>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Game::game() && Game::game() != before; }, 120)) << "no new level";
    ASSERT_TRUE(LoadedScenes(levelScenes));
    Game* again = ToPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->level->id, "1");

    // A time-out without an ad is final; retry loads the level again.
    game->rewardedAds = std::make_shared<NoAds>();
    game->levelTimeLeft = 0.01f;
    screen = ToTheEndScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(game->matchStatus, MatchStatus::Lost);
    before = game;
    screen->OnClickHandlerRetry();
    Signal<EndScreenAnimationOutFinished>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Game::game() && Game::game() != before; }, 120)) << "no retry";
    ASSERT_TRUE(LoadedScenes(levelScenes));
    EXPECT_EQ(engine::FindObjectsOfType<LevelLoader>().size(), 1u);
}

}  // namespace
}  // namespace Zintar::testing
