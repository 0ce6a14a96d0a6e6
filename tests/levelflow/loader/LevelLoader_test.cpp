// The level loader on the engine's scene manager: the scene chain with its
// progress bar, the interstitial on the way to the map, the door block and
// the one live loader.
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/loader/LevelLoaderReloadTargets.h"
#include "contracts/popups/ShopFlags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../data/models/ModelFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {
namespace {

// Stands in for the interstitial rules: a test sets due to choose the answer and reads plays to
// see what the loader reported. A reset writes 0 rather than being counted, so a test that wants
// to notice one has to seed plays with another number first.
class ScriptedChecker final : public IInterstitialChecker {
public:
    bool ShouldDisplayInterstitial() override { return due; }
    void IncreasePlaySessionCount() override { ++plays; }
    void ResetPlaySessionCount() override { plays = 0; }
    bool due = false;
    int plays = 0;
};

// Puts one live loader over real level and map models, with signals made by hand in place of the
// context's bindings. Tests start a sequence, step it with RunChain() and then compare the loaded
// scenes, the bar values and the order of signals kept in heard.
class LevelLoaderTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Each scene builds a single root object when it is loaded. "Load" is the intermediate
        // scene that goes before the main one, so it is in none of the lists given to the loader
        // below.
        for (const char* name : {"Load", "Corridor", "Map", "MapUI", "Game", "LevelUI", "Popups"})
            engine::SceneManager::AddScene(name, [name] { engine::SceneObject::Create(std::string(name) + "Root"); });
        // Leaves one map of 40 levels named "1" to "40", which makes two full doors of 20 and
        // nothing for a third.
        Sql(Local(), "DELETE FROM map_config");
        nlohmann::json names = nlohmann::json::array();
        for (int i = 1; i <= 40; ++i) names.push_back(std::to_string(i));
        ASSERT_TRUE(db->SaveConfig("map_config", "Default", nlohmann::json{{"id", "Default"}, {"levelNames", names}}.dump()));
        // The map state model takes the general, level and map models, so these are created and
        // initialised first.
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        mapState->Init();
        // All three signals write to one list, so a test can check their order and not only that
        // they came.
        started->AddListener([this] { heard.push_back("started"); });
        lastAdditive->AddListener([this] { heard.push_back("last additive"); });
        interstitial->AddListener([this] { heard.push_back("interstitial"); });

        auto* go = engine::SceneObject::Create("LevelLoader");
        // Kept inactive while it is wired, so the loader does not wake before its lists, models
        // and signals are set. The two flags below keep it from asking a context for them, since
        // there is none here.
        go->SetActive(false);
        loader = go->AddComponent<LevelLoader>();
        loader->requiresContext = false;
        loader->autoRegisterWithContext = false;
        loader->CorridorScenes = {"Corridor"};
        // The first name in a list is the main scene and the others are loaded additively after
        // it.
        loader->MapScenes = {"Map", "MapUI"};
        loader->LevelScenes = {"Game", "LevelUI", "Popups"};
        loader->interstitialChecker = checker;
        loader->requestInterstitialSignal = interstitial;
        loader->lastAdditiveSceneLoaded = lastAdditive;
        loader->startScenesSequenceLoading = started;
        loader->mapConfigModel = maps;
        loader->mapStateModel = mapState;
        loader->levelStateModel = levels;
        panel = Child(go, "loadingPanel");
        tipPanel = Child(go, "tipPanel");
        bar = Child(go, "loadingBar");
        loader->loadingPanel = panel;
        loader->tipPanel = tipPanel;
        loader->loadingBar = bar;
        loader->tip = Child(go, "tip")->AddComponent<engine::Text>();
        auto* fill = Child(go, "fill");
        fillRect = fill->AddComponent<engine::RectTransform>();
        loader->loadingAmountImage = fill->AddComponent<engine::Image>();
        go->SetActive(true);
    }
    void TearDown() override {
        // The engine and the scene manager are shared by the whole process. They are cleared here
        // so that the next test begins without this one's loader and scenes.
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        ModelTest::TearDown();
    }
    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        auto* child = engine::SceneObject::Create(name);
        child->transform().SetParent(&parent->transform());
        return child;
    }
    // Steps frames until the panel is hidden, recording the bar each frame.
    // The bar after each frame; `scenes`, when given, gets the loaded scenes after each frame.
    std::vector<float> RunChain(int maxFrames = 60, std::vector<std::vector<std::string>>* scenes = nullptr) {
        std::vector<float> bars;
        // Ends when the loader hides its panel, or at the limit, so a chain that gets stuck cannot
        // hang the test. With the panel already hidden it steps nothing and returns an empty list,
        // so a sequence has to be started first.
        for (int i = 0; i < maxFrames && panel->activeSelf(); ++i) {
            engine::Engine::Instance().Tick(1.0f / 60);
            bars.push_back(loader->progressBarAmount());
            if (scenes) scenes->push_back(LoadedScenes());
        }
        return bars;
    }
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    // Replaces the level's whole progress with a single star entry, so a later call overrides an
    // earlier one, and 0 takes the stars away again.
    void Stars(const std::string& level, int stars) {
        auto row = levels->GetLevel(level);
        row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
        ASSERT_TRUE(levels->SetLevel(row));
    }

    std::shared_ptr<ScriptedChecker> checker = std::make_shared<ScriptedChecker>();
    std::shared_ptr<RequestInterstitialSignal> interstitial = std::make_shared<RequestInterstitialSignal>();
    std::shared_ptr<LastAdditiveSceneLoaded> lastAdditive = std::make_shared<LastAdditiveSceneLoaded>();
    std::shared_ptr<StartScenesSequenceLoading> started = std::make_shared<StartScenesSequenceLoading>();
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<MapStateModel> mapState;
    LevelLoader* loader = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* tipPanel = nullptr;
    engine::SceneObject* bar = nullptr;
    engine::RectTransform* fillRect = nullptr;
    std::vector<std::string> heard;
};

// Three loads make up the sequence, Load, Map and MapUI, so each is worth a third of the bar.
TEST_F(LevelLoaderTest, AMapSequenceLoadsLoadThenTheMapThenItsUiAndTheBarRunsInThirdsToFull) {
    LevelLoader::LoadMap();
    // The start is announced and the panel shown inside the call, before any frame is stepped.
    EXPECT_EQ(heard, std::vector<std::string>{"started"});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(tipPanel->activeSelf());
    // Which tip is shown is not fixed, so the test only asks that it comes from the loader's list.
    EXPECT_NE(std::find(LevelLoader::Tips().begin(), LevelLoader::Tips().end(), loader->tip->text),
              LevelLoader::Tips().end());

    const auto bars = RunChain();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(tipPanel->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "last additive"}));
    // Load is no longer there: the main scene replaced it, and the UI scene was added beside the
    // main one.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Map", "MapUI"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");
    ASSERT_FALSE(bars.empty());
    EXPECT_FLOAT_EQ(bars.back(), 1.0f);
    // A full bar is 672 wide, so the image has to follow the progress value to its end.
    EXPECT_FLOAT_EQ(fillRect->sizeDelta().x, 672.0f);
    // The small tolerance allows for rounding when the shares of the single loads are added up.
    for (size_t i = 1; i < bars.size(); ++i) EXPECT_GE(bars[i], bars[i - 1] - 1e-6f) << "never moves back, frame " << i;
    // The intermediate load ends at one third; the main scene and its UI scene then load side by side.
    EXPECT_NE(std::find_if(bars.begin(), bars.end(), [](float v) { return std::fabs(v - 1.0f / 3) < 1e-5f; }), bars.end());
    EXPECT_EQ(engine::SceneObject::Find("LevelLoader"), &loader->sceneObject()) << "the loader survives the loads";
}

// Load, Game, LevelUI and Popups are four loads, so the bar stands at 0.25 once the first is done.
// The corridor then shows the shorter case, a list that holds only a main scene.
TEST_F(LevelLoaderTest, ALevelWithTwoUiScenesMovesInQuartersAndAMainOnlySequenceRaisesNoLastAdditive) {
    LevelLoader::LoadLevel();
    EXPECT_EQ(checker->plays, 1) << "every level load counts one play";
    std::vector<std::vector<std::string>> scenes;
    const auto bars = RunChain(60, &scenes);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Game", "LevelUI", "Popups"}));
    // The UI scenes are built in the frame the level's scene is, after it: the level's first frames have its HUD.
    for (const auto& loaded : scenes) {
        // Frames before the level's scene is in are skipped. From the first frame that has it,
        // both UI scenes must be there as well, in the order of the list.
        if (std::find(loaded.begin(), loaded.end(), "Game") == loaded.end()) continue;
        EXPECT_EQ(loaded, (std::vector<std::string>{"Game", "LevelUI", "Popups"}));
    }
    // Only the first quarter and the end are looked for: the level's scene and its UI scenes turn
    // up in the same frame, so no frame has to show 0.5 or 0.75.
    for (float quarter : {0.25f, 1.0f})
        EXPECT_NE(std::find_if(bars.begin(), bars.end(), [&](float v) { return std::fabs(v - quarter) < 1e-5f; }),
                  bars.end())
            << quarter;
    EXPECT_FLOAT_EQ(bars.back(), 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "last additive"}));

    heard.clear();
    LevelLoader::LoadCorridor();
    RunChain();
    EXPECT_FALSE(panel->activeSelf()) << "hidden once the main scene is in";
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Corridor"});
    // No additive scene means no last additive one, so a listener that waits for that signal hears
    // nothing after a corridor load.
    EXPECT_EQ(heard, std::vector<std::string>{"started"});
    EXPECT_EQ(checker->plays, 1) << "the corridor neither asks nor counts";
}

// Two frames bring the level's chain part of the way before the map is asked for. No scene of the
// level may be left at the end, and the bar must still reach full for the new sequence.
TEST_F(LevelLoaderTest, ANewSequenceMidChainStartsAgainFromLoad) {
    LevelLoader::LoadLevel();
    engine::Engine::Instance().Tick(1.0f / 60);
    engine::Engine::Instance().Tick(1.0f / 60);
    LevelLoader::LoadMap();
    RunChain();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Map", "MapUI"}));
    EXPECT_FLOAT_EQ(loader->progressBarAmount(), 1.0f);
}

TEST_F(LevelLoaderTest, AnEmptyListOrAnUnknownKindLogsAndLoadsNothing) {
    loader->CorridorScenes.clear();
    engine::LogCapture log;
    LevelLoader::LoadCorridor();
    // 7 is no known kind of sequence, while the call before it names a known kind whose list is
    // empty. Each has its own error text.
    LevelLoader::StartLoading(7);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Please fill list of CORRIDOR scenes in LevelLoader. First it's always main, rest of them "
                             "it's Additive, usually for UI !"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Error in loading process! LevelLoader!"));
    // A frame is stepped in case a load was only queued. Neither the start signal nor a scene may
    // follow from a refused request.
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(engine::SceneManager::sceneCount(), 0);
}

TEST_F(LevelLoaderTest, WithoutALiveLoaderTheSceneItselfIsLoadedAtOnce) {
    engine::Destroy(&loader->sceneObject());
    // A destroyed object goes away when the frame is stepped, so until then the loader would still
    // count as the live one.
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(LevelLoaderBase::LoadMap());
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Map"}) << "no chain: the map alone, inside the call";
    EXPECT_EQ(checker->plays, 0);
    EXPECT_TRUE(heard.empty());
    engine::LogCapture log;
    // The base class can fall back to loading the scene directly, but a sequence needs a live
    // loader to run it, so this call refuses and reports false.
    EXPECT_FALSE(LevelLoader::StartLoading(LevelLoader::SceneForLoad::CORRIDOR));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "LevelLoader: no live loader to load the scenes with"));
}

// Goes through the object that the save-game reload uses and checks the scenes that are really
// loaded, so its calls are shown to reach the live loader.
TEST_F(LevelLoaderTest, TheSaveGameReloadPeerLoadsTheMapAndTheCorridorForReal) {
    LevelLoaderReloadTargets peer;
    peer.LoadCorridor();
    RunChain();
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Corridor"});
    peer.LoadMap();
    RunChain();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Map", "MapUI"}));
    // The flag is static, so it is checked to be clear before it is set.
    EXPECT_FALSE(ModalPopupShopFlags::reloadShop());
    peer.SetShopReloadFlag();
    EXPECT_TRUE(ModalPopupShopFlags::reloadShop());
}

TEST_F(LevelLoaderTest, TheWayToTheMapAsksForAnInterstitialOnlyWhenDueAndLoadsAtOnce) {
    // Seeded with 3 so that both outcomes can be seen: a load without an interstitial keeps the 3,
    // one with it puts the count back to 0. A map load does not add to it, unlike a level load.
    checker->plays = 3;
    EXPECT_TRUE(LevelLoaderBase::LoadMap()) << "as the level controller asks for it";
    EXPECT_EQ(heard, std::vector<std::string>{"started"});
    EXPECT_EQ(checker->plays, 3);

    heard.clear();
    checker->due = true;
    LevelLoader::LoadMap();
    EXPECT_EQ(checker->plays, 0);
    // The interstitial is requested before the sequence starts, and the start does not wait for an
    // answer: both are heard without a frame being stepped.
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial", "started"}));
}

// A door covers 20 levels. Door 1 has indexes 0 to 19, which are the names "1" to "20", and door 2
// has 20 to 39, the names "21" to "40". Without a door the range is given as 0 to 20.
TEST_F(LevelLoaderTest, TheDoorBlockGivesTheFirstLevelAndTheCorridorAfterTheDoorsLastLevel) {
    EXPECT_EQ(loader->GetStartingLevelIndex(), 0);
    EXPECT_EQ(loader->GetLastLevelIndex(), 20) << "no door chosen";
    auto door = std::make_shared<ItemConfigData>();
    door->index = 1;
    loader->doorConfigData = door;
    // The answer depends on whether the door's first level has a star. The same call also fills in
    // firstLevelName, and this is why the name is read only afterwards.
    EXPECT_FALSE(loader->LoadMapAfterFirstLevel()) << "a brand-new player";
    EXPECT_EQ(loader->firstLevelName, "1");
    Stars("1", 1);
    EXPECT_TRUE(loader->LoadMapAfterFirstLevel());

    // The corridor follows only the door's last level, "20", and only when the level before it,
    // "19", has a star. The rows below vary the level just played, including none at all, and the
    // star is then taken away.
    Stars("19", 2);
    struct Case {
        const char* level;
        bool corridor;
    };
    for (const Case& c : {Case{"20", true}, Case{"19", false}, Case{"1", false}, Case{"", false}}) {
        LevelLoaderBase::levelName() = c.level;
        EXPECT_EQ(loader->LoadCorridorAfterWinOnLevel(), c.corridor) << c.level;
    }
    LevelLoaderBase::levelName() = "20";
    Stars("19", 0);
    EXPECT_FALSE(loader->LoadCorridorAfterWinOnLevel()) << "the level before the last has no star";

    door->index = 2;
    EXPECT_EQ(loader->GetStartingLevelIndex(), 20);
    EXPECT_EQ(loader->GetLastLevelIndex(), 39);
    // Door 2 begins at index 20, so its first level is "21", which has no star yet.
    EXPECT_FALSE(loader->LoadMapAfterFirstLevel());
    EXPECT_EQ(loader->firstLevelName, "21");
    // Door 3 would begin at index 40, one past the last index, 39. Both questions must then be
    // answered with false and not read beyond the list, even for "40", the last level there is.
    door->index = 3;  // beyond the 40 levels of the map
    EXPECT_FALSE(loader->LoadMapAfterFirstLevel());
    LevelLoaderBase::levelName() = "40";
    EXPECT_FALSE(loader->LoadCorridorAfterWinOnLevel());
    // The level name is static and would otherwise carry over into the next test.
    LevelLoaderBase::levelName().clear();
}

TEST_F(LevelLoaderTest, TheFirstLoaderStaysLiveTheIntroIsShownOnceAndTheRateUsMirrorIsStored) {
    EXPECT_EQ(LevelLoader::Loader(), loader);
    // The copy wakes while the first loader is live, so it has to give way. Its object is gone
    // only after the next frame, which is why one is stepped before the search.
    auto* second = engine::SceneObject::Create("LevelLoader copy")->AddComponent<LevelLoader>();
    (void)second;
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(LevelLoader::Loader(), loader);
    EXPECT_EQ(engine::SceneObject::Find("LevelLoader copy"), nullptr) << "the second one destroys its own object";

    // The result is true while the intro is still to be shown and false once PlayIntroVideo() has
    // run, the other way round from what the method's name suggests.
    EXPECT_TRUE(loader->IntroVideoIsPlayed());
    loader->PlayIntroVideo();
    EXPECT_FALSE(loader->IntroVideoIsPlayed());
    // A second model over the same database has only the stored rows to go by, so it shows that
    // the change was written and not just kept in memory.
    auto reread = std::make_shared<MapStateModel>(db, statesSignal, nullptr, levels, maps);
    reread->Init();
    EXPECT_TRUE(reread->IntroVideoIsDisplayed()) << "saved at once";

    // The key is already there before anything is set, so the loader writes its starting value
    // itself. SetRateUsInt() then has to change both the stored value and the field.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("neverShowRateUs"));
    loader->SetRateUsInt(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("neverShowRateUs"), 1);
    EXPECT_EQ(loader->neverShowRateUs, 1);

    engine::Destroy(&loader->sceneObject());
    engine::Engine::Instance().Tick(1.0f / 60);
    // The static pointer has to be cleared when the live loader is destroyed. Otherwise later
    // calls would reach a deleted object instead of the direct scene load.
    EXPECT_EQ(LevelLoaderBase::Loader(), nullptr);
}

}  // namespace
}  // namespace Zintar::testing
