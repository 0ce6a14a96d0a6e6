// The start scene: the tap-to-play canvas and its gate on the age screen,
// the hero pick and the objective texts.
#include "levelflow/start/StartScene.h"

#include <gtest/gtest.h>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "../../presentation/sound/SoundTestSupport.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar::testing {
namespace {

struct SoundSetup final : SoundTest {
    void TestBody() override {}
};

class StartSceneTest : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        for (const char* name : {"TapToPlay", "Load", "Corridor"})
            engine::SceneManager::AddScene(name, [name] { engine::SceneObject::Create(std::string(name) + "Root"); });
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        mapState->Init();

        auto* loaderObject = engine::SceneObject::Create("LevelLoader");
        loaderObject->SetActive(false);
        loader = loaderObject->AddComponent<LevelLoader>();
        loader->requiresContext = false;
        loader->autoRegisterWithContext = false;
        loader->CorridorScenes = {"Corridor"};
        loader->mapStateModel = mapState;
        loaderObject->SetActive(true);

        engine::SceneManager::LoadScene("TapToPlay");  // the canvas is made in it
        auto* canvas = engine::SceneObject::Create("CanvasTapToPlay");
        start = canvas->AddComponent<StartingLoader>();
        auto* button = engine::SceneObject::Create("TapToPlay");
        button->transform().SetParent(&canvas->transform());
        start->tapToPlayButton = button->AddComponent<engine::Button>();
        button->SetActive(false);
        age = engine::SceneObject::Create("AgeScreen");
        age->transform().SetParent(&canvas->transform());
        age->SetActive(false);
        start->underAgeScreen = age;
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        CatalogueTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    }

    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<MapStateModel> mapState;
    LevelLoader* loader = nullptr;
    StartingLoader* start = nullptr;
    engine::SceneObject* age = nullptr;
};

TEST_F(StartSceneTest, InTapToPlayTheBarFillsInASecondAndThenShowsTheAgeScreenAndTheButton) {
    Frames(30);
    EXPECT_FALSE(age->activeSelf());
    Frames(35);
    EXPECT_EQ(start->progressBarSpeedFactor, 1);
    EXPECT_TRUE(age->activeSelf());
    EXPECT_TRUE(start->tapToPlayButton->sceneObject().activeSelf());
}

TEST_F(StartSceneTest, TheTapWaitsForTheAgeAnswerThenShowsTheIntroOnceAndLoadsTheCorridor) {
    start->OnClickHandlerLoadLevel("");
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay") << "the age screen is not answered";
    EXPECT_TRUE(loader->IntroVideoIsPlayed());

    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    start->OnClickHandlerLoadLevel("");
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay") << "both answers are needed";

    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    start->OnClickHandlerLoadLevel("");
    EXPECT_FALSE(loader->IntroVideoIsPlayed()) << "the intro is marked shown";
    Frames(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Corridor");
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr) << "the canvas is gone after the tap";
}

TEST_F(StartSceneTest, PickingAHeroDressesItInItsClassicCostumeOnceAndUndressesTheOther) {
    SoundSetup sound;
    sound.SetUp();
    SoundTest::AddClip("menu-tap", 0.2f);
    SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
    Rows("item_config", nlohmann::json::array(
                            {{{"id", "CostumeClassicDusko"}, {"name", "CostumeClassicDusko"}, {"category", "DuskoCostumes"}, {"index", 1}},
                             {{"id", "CostumeQuilloClassic"}, {"name", "CostumeQuilloClassic"}, {"category", "QuilloCostumes"}, {"index", 1}}}));
    auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
    iap->Init();
    auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
    items->Init();
    auto inventory = std::make_shared<InventoryStateModel>(db, statesSignal, items);
    inventory->Init();
    auto* go = engine::SceneObject::Create("Select");
    go->SetActive(false);
    auto* select = go->AddComponent<StartingSelectScreen>();
    select->requiresContext = false;
    select->autoRegisterWithContext = false;
    select->inventoryStateModel = inventory;
    select->soundManager = sound.Started();
    select->selectScreen = go;
    go->SetActive(true);

    select->OnClickHandlerDusko();
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::DUSKO);
    EXPECT_TRUE(inventory->ItemInUse("CostumeClassicDusko"));
    EXPECT_FALSE(go->activeSelf());

    select->OnClickHandlerVossa();
    EXPECT_EQ(GameDefinitions::selectedCheater(), GameDefinitions::Cheaters::VOSSA);
    EXPECT_TRUE(inventory->ItemInUse("CostumeQuilloClassic"));
    EXPECT_FALSE(inventory->ItemInUse("CostumeClassicDusko"));
    inventory->SetQuantity("CostumeQuilloClassic", 3);
    select->OnClickHandlerVossa();
    EXPECT_EQ(inventory->GetItem("CostumeQuilloClassic")->quantity, 3) << "an owned costume is not given again";
    sound.TearDown();
}

TEST(TapToPlayControllerTest, TheToggleFlipsEachLayerOnItsOwnAndShowsTheMainLayersState) {
    SoundSetup sound;
    sound.SetUp();
    auto manager = sound.Started();
    manager->MuteSoundLayer(SoundLayer::Music);  // only the music was muted
    auto* go = engine::SceneObject::Create("TapToPlayController");
    go->SetActive(false);
    auto* controller = go->AddComponent<TapToPlayController>();
    controller->requiresContext = false;
    controller->autoRegisterWithContext = false;
    controller->soundManager = manager;
    controller->musicOn = std::make_shared<engine::Sprite>("on", nullptr);
    controller->musicOff = std::make_shared<engine::Sprite>("off", nullptr);
    auto* button = engine::SceneObject::Create("SoundButton");
    auto* icon = engine::SceneObject::Create("Icon");
    icon->transform().SetParent(&button->transform());
    auto* image = icon->AddComponent<engine::Image>();
    controller->soundButton = button->AddComponent<engine::Button>();
    go->SetActive(true);
    EXPECT_EQ(TapToPlayController::ttpControl(), controller);

    controller->ToggleSound();
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Main));
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Music));
    EXPECT_EQ(image->sprite, controller->musicOff);
    controller->ToggleSound();
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Main));
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Music));
    EXPECT_EQ(image->sprite, controller->musicOn);
    sound.TearDown();
}

TEST(LoadingDefinitionsTest, TheObjectiveTextsAreFilledOnceAndALaterSceneLeavesThem) {
    GameDefinitions::ResetForTests();
    engine::SceneObject::Create("Definitions")->AddComponent<LoadingDefinitions>();
    engine::Engine::Instance().Tick(1.0f / 60);
    ASSERT_EQ(GameDefinitions::objectives().size(), 7u);
    GameDefinitions::objectives()[GameDefinitions::GameModes::BASIC] = "changed";
    engine::SceneObject::Create("Definitions again")->AddComponent<LoadingDefinitions>();
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(GameDefinitions::objectives()[GameDefinitions::GameModes::BASIC], "changed");
}

}  // namespace
}  // namespace Zintar::testing
