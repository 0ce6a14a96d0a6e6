// The whole road of a level in stepped frames, on the full tables and the
// shipped scenes: the started game's opening scene with the persistent
// loader, the start canvas's first tap into the corridor, a door chosen there, the shipped map (its scene and its
// UI scene) where the pin walks to level 1 and opens its pre-level popup, the
// popup's play into the shipped level scene, the level played by touch to a
// win, and the way back to the map, which bursts the won station's stars and
// walks the pin to level 2, whose popup opens by itself.
//
// The start canvas and the corridor are stand-ins until their scenes ship
// (the canvas is made in the test; the door tap is what the corridor's
// controller does: the door handed to the loader, then the map); the
// pre-level popup's play is the match's start and the level's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/gameplay/ActorSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/economy/GameElementData.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/level/Game.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/popups/ModalPopupRevive.h"
#include "levelflow/match/MatchStateModel.h"
#include "levelflow/start/StartScene.h"
#include "map/board/MapUI.h"
#include "map/corridor/DoorsController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiPointer.h"
#include "vexa/monetization/VexaAdDebugViews.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"
#include "platform/engine/TouchGestures.h"
#include "presentation/modality/ModalityManager.h"

namespace Zintar::testing {
namespace {

class WholeRoad : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        LevelLoaderBase::ResetForTests();
        engine::Random::InitState(11);
        engine::Tags::Define("TouchBlocker");
        engine::Screen::SetResolution(1600, 900);
        // The kernel with the popup manager among its services, so that the corridor and the map see real popups.
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<ModalityManager>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
        });
        for (const char* shipped : {"MainMenu", "Load", "Corridor", "CorridorUI", "Map", "MapUI", "Game", "LevelUI"})
            engine::SceneManager::AddScene(shipped);
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        engine::Time::SetTimeScale(1.0f);
        LevelLoaderBase::ResetForTests();
        IocTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> Get() {
        return GameBinder().GetInstance<T>();
    }
    static std::vector<std::string> Scenes() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    // Frames until the scene sequence ending in `last` has loaded and the loader's bar is full.
    bool LoadUntil(const std::string& last) {
        return FramesUntil(
            [&] {
                const auto names = Scenes();
                return std::find(names.begin(), names.end(), last) != names.end() &&
                       LevelLoader::Loader()->progressBarAmount() >= 1.0f;
            },
            180);
    }
    static MapUI* Map() {
        auto* object = engine::SceneObject::Find("Map");
        return object ? object->GetComponent<MapUI>() : nullptr;
    }
    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr) << "the level scene's camera";
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const auto at = camera->transform().position();
        engine::Touch touch;
        touch.position = {(x - at.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (y - at.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }
};

TEST_F(WholeRoad, FromTheFirstTapThroughTheCorridorAWonLevelOneToTheMapWhereThePinWalksToLevelTwo) {
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
    ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10)) << "no loader in the opening scene";
    std::vector<int> preLevel;
    Get<PreLevelPopupModalStarted>()->AddListener([&](int index) { preLevel.push_back(index); });
    auto mapState = Get<MapStateModel>();

    // The start canvas's first tap, once the age screen was answered: the shipped corridor.
    auto* canvas = engine::SceneObject::Create("CanvasTapToPlay");
    auto* start = canvas->AddComponent<StartingLoader>();
    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    start->OnClickHandlerLoadLevel("");
    ASSERT_TRUE(LoadUntil("CorridorUI"));
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr);
    for (int i = 0; i < 5; ++i) Frame();
    auto* doors = engine::FindObjectOfType<DoorsController>();
    ASSERT_NE(doors, nullptr);
    ASSERT_TRUE(doors->registeredWithContext());

    ASSERT_TRUE(doors->tapEnabled()) << "the corridor's scenes have loaded";
    // A tap on the first door: a new player goes straight into level 1.
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::TouchGestures::RaiseShortTap(
        {static_cast<float>(camera->pixelWidth()) / 2, static_cast<float>(camera->pixelHeight()) / 2});
    ASSERT_TRUE(LoadUntil("LevelUI"));
    EXPECT_EQ(Get<MatchStateModel>()->GetLevel(), std::optional<std::string>("1"));
    EXPECT_EQ(LevelLoader::Loader()->doorConfigData->index, 1);

    // Level 1 played by touch to a win and its end screen.
    Game* game = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
    Get<InventoryStateModel>()->SetAllItemsUnUsed();
    // The banner's clips end the briefing; with no booster offered, the popup's end leads into play.
    ASSERT_TRUE(FramesUntil([&] { return game->state == Game::State::PLAYING; }, 15 * 60))
        << "the level stays in state " << static_cast<int>(game->state);
    bool won = false, endScreen = false;
    Get<LevelWon>()->AddListener([&](bool) { won = true; });
    Get<ShowEndScreen>()->AddListener([&](LevelEndCause) { endScreen = true; });
    Touch(-5, -1);
    ASSERT_TRUE(FramesUntil([&] { return won; }, 40 * 60)) << game->mealsEaten << " meals";
    engine::Input::SetTouches({});
    ASSERT_TRUE(FramesUntil([&] { return endScreen; }, 6 * 60));

    // The end screen's next: the shipped map, which bursts the won station's stars and walks on.
    Get<GoToMap>()->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
    ASSERT_TRUE(LoadUntil("MapUI"));
    EXPECT_EQ(Game::game(), nullptr);
    auto* ui = Map();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allLevels.size(), 20u);
    EXPECT_GE(Get<LevelStateModel>()->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 1);
    EXPECT_EQ(ui->currentGlobalLevelIndex_, 1);
    ASSERT_TRUE(FramesUntil([&] { return !preLevel.empty(); }, 240));
    EXPECT_EQ(preLevel, std::vector<int>{1});
    EXPECT_EQ(ui->allLevels[0].Get()->star1.Get()->sprite->name(), "StarOn");
    EXPECT_TRUE(mapState->IsFinishedPinAnimation(1));

    // A tap on the won station opens its popup again.
    ui->allLevels[0].Get()->button.Get()->onClick.Invoke();
    EXPECT_EQ(preLevel.back(), 0);
}

// The save-game checker's reload peer and the map itself answer a finished
// sync: the shipped map is loaded again, through the live loader.
TEST_F(WholeRoad, AModelSyncFinishedOnTheMapLoadsTheShippedMapAgain) {
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
    ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10));
    auto levels = Get<LevelStateModel>();
    auto row = levels->GetLevel("1");
    row.progress = {GameElementData::CreateState("LEVEL_STARS", 2)};
    ASSERT_TRUE(levels->SetLevel(row));
    LevelLoaderBase::LoadMap();
    ASSERT_TRUE(LoadUntil("MapUI"));
    ASSERT_NE(Map(), nullptr);
    const auto first = Map()->GetInstanceID();
    MainBinder().GetInstance<ModelSyncStartSignal>()->Dispatch();
    MainBinder().GetInstance<ModelSyncCompletedSignal>()->Dispatch();
    ASSERT_TRUE(FramesUntil([&] { return Map() != nullptr && Map()->GetInstanceID() != first; }, 180));
    ASSERT_TRUE(LoadUntil("MapUI"));
    EXPECT_EQ(Map()->currentGlobalLevelIndex_, 1);
    EXPECT_EQ(Game::game(), nullptr) << "a player with a starred first level stays on the map";
}

// A capture on the shipped level scene: the HUD opens the game's default revive popup, whose
// continue asks for a video; the SDK stand-in's video watched to its reward revives the hero
// and play goes on.
TEST_F(WholeRoad, ACaughtHeroOnTheShippedLevelIsRevivedThroughTheRevivePopupByAWatchedVideo) {
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
    ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10));
    Get<MatchStateModel>()->StartMatchInLevel("2");
    LevelLoaderBase::LoadLevel();
    ASSERT_TRUE(LoadUntil("LevelUI"));
    Game* game = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
    Get<InventoryStateModel>()->SetAllItemsUnUsed();
    // The banner's clips end the briefing; no booster offer for a new player: play starts by itself.
    ASSERT_TRUE(FramesUntil([&] { return game->state == Game::State::PLAYING; }, 15 * 60));
    std::vector<int> revived;
    Get<ReviveSuccess>()->AddListener([&](int seconds) { revived.push_back(seconds); });

    Get<Caught>()->Dispatch();
    ModalPopupRevive* revive = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] { return (revive = engine::FindObjectOfType<ModalPopupRevive>()) && revive->sceneObject().activeInHierarchy(); },
        4 * 60))
        << "the revive popup never showed";
    EXPECT_EQ(revive->reviveTitle->text, "Busted!");
    ASSERT_TRUE(FramesUntil([&] { return game->isPaused; }, 60)) << "the slide-in's end pauses the level";
    revive->OnClickHandlerContinue();
    auto* video = Plugins::Vexa::VexaRewardedAdsButtons::Existing();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->IsVisible());
    for (const char* caption : {"Will Show", "Should Reward", "Close"}) {
        ASSERT_NE(video->ButtonNamed(caption), nullptr) << caption;
        ASSERT_TRUE(engine::UiPointer::Press(*video->ButtonNamed(caption))) << caption;
    }
    ASSERT_TRUE(FramesUntil([&] { return !revived.empty(); }, 60)) << "the slide-out never ended";
    EXPECT_EQ(revived, std::vector<int>{10});
    Frame();
    EXPECT_EQ(game->state, Game::State::PLAYING);
    EXPECT_FALSE(game->isPaused);
}

}  // namespace
}  // namespace Zintar::testing
