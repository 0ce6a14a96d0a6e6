// The road of a level, end to end, in stepped frames: the started game opens
// its shipped opening scene with the persistent level loader, the loader
// takes the player through "Load" into the shipped level scene and its UI
// scene with its progress bar, the level is played by touch to a win (and a
// tutorial level to its first whole meal), the way back goes to the map and,
// after a door's last level, to the corridor; what the road leaves (stars,
// score, coins, lives) is read back after a restart from the real SQLite
// file.
//
// The corridor and map scenes are stand-ins until theirs ship; the banner's
// and the booster notification's animation ends are dispatched as their
// relays dispatch them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/economy/Currency.h"
#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/vexa/IRewardedAds.h"
#include "economy/catalogue/ItemConfigData.h"
#include "contracts/economy/GameElementData.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/level/Game.h"
#include "gameplay/tutorial/TutorialLevel.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

// No rewarded video is ever ready: a failure is final unless a costume revives.
class NoAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return false; }
};

class RoadTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        engine::Random::InitState(11);
        engine::Tags::Define("TouchBlocker");
        engine::Screen::SetResolution(1600, 900);
        AddScenes();
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        engine::Time::SetTimeScale(1.0f);
        IocTest::TearDown();
    }
    // The shipped scenes, and stand-ins for the corridor and the map.
    static void AddScenes() {
        for (const char* shipped : {"MainMenu", "Load", "Game", "LevelUI"}) engine::SceneManager::AddScene(shipped);
        for (const char* standIn : {"Corridor", "Map", "MapUI"})
            engine::SceneManager::AddScene(standIn, [standIn] { engine::SceneObject::Create(std::string(standIn) + "Root"); });
    }
    // The started game in its opening scene.
    void Open() {
        RunStartUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
        ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10)) << "no loader in the opening scene";
        Signal<LastAdditiveSceneLoaded>()->AddListener([this] { ++lastAdditive; });
    }
    template <class S>
    std::shared_ptr<S> Signal() {
        return GameBinder().GetInstance<S>();
    }
    template <class T>
    std::shared_ptr<T> Model() {
        return GameBinder().GetInstance<T>();
    }
    // What the pre-level popup's play does: the match in the level, then the level's scenes.
    // Returns the bar's values seen on the way.
    std::vector<float> PlayLevel(const std::string& levelId) {
        Model<MatchStateModel>()->StartMatchInLevel(levelId);
        loaded.clear();
        lastAdditive = 0;
        LevelLoaderBase::LoadLevel();
        return LoadUntil("LevelUI");
    }
    // Frames until `lastScene` has loaded and the bar is full; `loaded` gets each scene as it appears.
    std::vector<float> LoadUntil(const std::string& lastScene) {
        std::vector<float> bar;
        std::vector<std::string> before = Scenes();
        const auto done = [&] {
            return std::find(loaded.begin(), loaded.end(), lastScene) != loaded.end() &&
                   LevelLoader::Loader()->progressBarAmount() >= 1.0f;
        };
        for (int i = 0; i < 120 && !done(); ++i) {
            Frame();
            const auto now = Scenes();
            for (const auto& name : now)
                if (std::find(before.begin(), before.end(), name) == before.end()) loaded.push_back(name);
            before = now;
            const float amount = LevelLoader::Loader()->progressBarAmount();
            if (bar.empty() || bar.back() != amount) bar.push_back(amount);
        }
        return bar;
    }
    static std::vector<std::string> Scenes() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    // The level of the loaded scene, through its briefing and booster, playing.
    Game* ToPlay() {
        Game* game = nullptr;
        EXPECT_TRUE(FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; }, 10));
        if (!game) return nullptr;
        Model<InventoryStateModel>()->SetAllItemsUnUsed();
        Signal<BriefingFinished>()->Dispatch();
        Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
        EXPECT_EQ(game->state, Game::State::PLAYING);
        return game;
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
    bool PlayUntil(const std::function<bool()>& condition, float seconds) {
        return FramesUntil(condition, static_cast<int>(seconds * 60));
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
        AddScenes();
        RunStartUp();
    }

    std::vector<std::string> loaded;
    int lastAdditive = 0;
};

TEST_F(RoadTest, TheLoaderTakesThePlayerIntoTheLevelWinsItAndBackToTheMapAndTheResultSurvivesARestart) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    auto* loader = LevelLoader::Loader();
    EXPECT_TRUE(loader->sceneObject().activeInHierarchy());
    EXPECT_EQ(loader->LevelScenes, (std::vector<std::string>{"Game", "LevelUI"}));
    auto currency = Model<CurrencyStateModel>();
    const int soft = currency->GetCurrencyAmount(Currency::SOFT);
    const int lives = currency->GetCurrencyAmount(CurrenciesType::energy);

    // Into the level: "Load", the level scene, its UI scene, the bar in thirds to full.
    const auto bar = PlayLevel("1");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Game", "LevelUI"}));
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar only grows";
    EXPECT_EQ(lastAdditive, 1);
    EXPECT_EQ(LevelLoader::Loader(), loader) << "the loader survived the loads";
    Frame();
    EXPECT_EQ(engine::FindObjectsOfType<LevelLoader>().size(), 1u) << "the level scene's own copy gave way";
    EXPECT_NE(engine::FindObjectOfType<TutorialLevel>(), nullptr) << "the level scene holds its tutorial";

    // Played by touch: three stars, a massive win, the end screen.
    Game* game = ToPlay();
    ASSERT_NE(game, nullptr);
    bool won = false, endScreen = false;
    Signal<LevelWon>()->AddListener([&](bool massive) { won = massive; });
    Signal<ShowEndScreen>()->AddListener([&](LevelEndCause) { endScreen = true; });
    Touch(-5, -1);
    ASSERT_TRUE(PlayUntil([&] { return won; }, 40.0f)) << game->mealsEaten << " meals";
    engine::Input::SetTouches({});
    ASSERT_TRUE(PlayUntil([&] { return endScreen; }, 6.0f));
    const int dropped = game->softCurrencyCollectedInLevel;

    // Next: the match ends and the loader shows the map.
    loaded.clear();
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::NEXT_LEVEL);
    LoadUntil("MapUI");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Map", "MapUI"}));
    EXPECT_EQ(Game::game(), nullptr) << "the level scene is gone";

    // A restart on the same files: the stars, score, coins and lives the road left.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    auto levels = Model<LevelStateModel>();
    EXPECT_EQ(levels->GetLevel("1").score, 90);
    EXPECT_EQ(levels->GetLevel("1").status, MatchStatus::Won);
    EXPECT_EQ(levels->GetLevelProgress("1", GameBase::LevelProgress::LEVEL_STARS)->value, 3);
    currency = Model<CurrencyStateModel>();
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), soft + dropped + 60) << "the drops and the stars' bonus";
    EXPECT_EQ(currency->GetCurrencyAmount(CurrenciesType::energy), lives) << "a won level takes no life";
}

TEST_F(RoadTest, ATutorialLevelPlaysItsStepThroughTheLoaderAndALostFifthLevelCostsALifeThatStaysAfterARestart) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    PlayLevel("41");
    Game* game = ToPlay();
    ASSERT_NE(game, nullptr);
    auto* tutorial = engine::FindObjectOfType<TutorialLevel>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return tutorial->currentStep == TutorialStep::MAIN_STEP_1; }, 1.0f));
    ASSERT_TRUE(tutorial->patronPos);
    const auto at = tutorial->patronPos->transform().position();
    Touch(at.x, at.y);
    ASSERT_TRUE(PlayUntil([&] { return tutorial->allStepsInLevelFinished; }, 10.0f)) << "the first meal never came";
    engine::Input::SetTouches({});

    // Level 5 (lives count from it): an anger failure without a revive, then back to the map.
    auto currency = Model<CurrencyStateModel>();
    currency->IncreaseCurrency(CurrenciesType::energy, 2);
    const int lives = currency->GetCurrencyAmount(CurrenciesType::energy);
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::QUIT);
    LoadUntil("MapUI");
    PlayLevel("5");
    game = ToPlay();
    ASSERT_NE(game, nullptr);
    game->rewardedAds = std::make_shared<NoAds>();
    bool endScreen = false;
    Signal<ShowEndScreen>()->AddListener([&](LevelEndCause) { endScreen = true; });
    Touch(-5, -1);
    ASSERT_TRUE(PlayUntil([&] { return endScreen; }, 20.0f)) << "the objective never failed";
    engine::Input::SetTouches({});
    EXPECT_EQ(game->levelEndCause, LevelEndCause::FAIL_OBJECTIVE_UNFULFILLED);
    EXPECT_EQ(currency->GetCurrencyAmount(CurrenciesType::energy), lives - 1);
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::EXIT_FROM_FAIL);
    LoadUntil("MapUI");

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Model<CurrencyStateModel>()->GetCurrencyAmount(CurrenciesType::energy), lives - 1);
    EXPECT_EQ(Model<LevelStateModel>()->GetLevel("5").status, MatchStatus::Lost);
}

TEST_F(RoadTest, AWinOnADoorsLastLevelLeadsToTheCorridor) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    // The first door's last level, after a level with a star.
    auto door = std::make_shared<ItemConfigData>();
    door->id = "Door1";
    door->index = 1;
    LevelLoader::Loader()->doorConfigData = door;
    auto levels = Model<LevelStateModel>();
    auto row = levels->GetLevel("19");
    row.progress = {GameElementData::CreateState("LEVEL_STARS", 1)};
    ASSERT_TRUE(levels->SetLevel(row));
    PlayLevel("20");
    Game* game = ToPlay();
    ASSERT_NE(game, nullptr);
    bool won = false;
    Signal<LevelWon>()->AddListener([&](bool) { won = true; });
    for (int i = 0; i < 3 && !won; ++i) Signal<IncreaseScore>()->Dispatch(game->level->threeStarsScore);
    ASSERT_TRUE(won);
    EXPECT_TRUE(LevelLoader::Loader()->LoadCorridorAfterWinOnLevel());

    // What the end screen's next does then: store and end the match, and the corridor.
    loaded.clear();
    LevelLoaderBase::LoadCorridor();
    LoadUntil("Corridor");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Corridor"}));
}

TEST_F(RoadTest, ALevelSceneOpenedDirectlyBringsItsOwnLoaderAndPlays) {
    RunStartUp();
    ASSERT_FALSE(HasFatalFailure());
    Model<MatchStateModel>()->StartMatchInLevel("1");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    ASSERT_TRUE(FramesUntil([] { return LevelLoader::Loader() != nullptr; }, 10)) << "no loader in the level scene";
    ASSERT_NE(ToPlay(), nullptr);
    loaded.clear();
    Signal<GoToMap>()->Dispatch(ReasonForLeavingLevel::QUIT);
    LoadUntil("MapUI");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Map", "MapUI"})) << "the way back through the level's loader";
}

TEST_F(RoadTest, AModelSyncEndingDuringALevelReloadsTheMapThroughTheLiveLoader) {
    Open();
    ASSERT_FALSE(HasFatalFailure());
    PlayLevel("1");
    ASSERT_NE(ToPlay(), nullptr);
    // What the model sync raises around a download; the sync overlay's reload peer answers.
    loaded.clear();
    MainBinder().GetInstance<ModelSyncStartSignal>()->Dispatch();
    MainBinder().GetInstance<ModelSyncCompletedSignal>()->Dispatch();
    LoadUntil("MapUI");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Map", "MapUI"}));
    EXPECT_EQ(Game::game(), nullptr);
}

}  // namespace
}  // namespace Zintar::testing
