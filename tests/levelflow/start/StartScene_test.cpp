// The start scene: the tap-to-play canvas and its gate on the age screen,
// the hero pick and the objective texts.
#include "levelflow/start/StartScene.h"

#include <gtest/gtest.h>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "../../presentation/sound/SoundTestSupport.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/start/StartComponentTypes.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/UiPointer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar::testing {
namespace {

// Builds a small start canvas and a level loader over the catalogue fixture's database, then
// drives them with click handlers and ticked frames. The fixture makes the models first, then the
// loader that reads them, then the canvas inside the TapToPlay scene, and the tests judge the
// outcome by the active scene, the shown objects and the stored preferences. Scenes, preferences,
// the loader and the game definitions are reached through static calls, so what one step leaves
// there is seen by the next. The later tests build the same canvas from a JSON description and
// check how its links are resolved.
struct SoundSetup final : SoundTest {
    // A gtest fixture leaves TestBody pure virtual, so this empty override is what lets the sound
    // fixture be created as a local object, with SetUp and TearDown called by hand in tests that
    // derive from something else.
    void TestBody() override {}
};

class StartSceneTest : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The builder runs when the scene is loaded, not here, so name is captured by value; it
        // points to a string literal and stays valid after the loop. Loading "Corridor" creates
        // "CorridorRoot".
        for (const char* name : {"TapToPlay", "Load", "Corridor"})
            engine::SceneManager::AddScene(name, [name] { engine::SceneObject::Create(std::string(name) + "Root"); });
        // The models are made in the order of their dependencies, and the general, level and map
        // models are initialised before the map state takes them.
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        mapState->Init();

        // The loader is added to an inactive object and switched on last, so its start-up finds
        // the context flags, the corridor scene and the map state already set.
        auto* loaderObject = engine::SceneObject::Create("LevelLoader");
        loaderObject->SetActive(false);
        loader = loaderObject->AddComponent<LevelLoader>();
        loader->requiresContext = false;
        loader->autoRegisterWithContext = false;
        loader->CorridorScenes = {"Corridor"};
        loader->mapStateModel = mapState;
        loaderObject->SetActive(true);

        engine::SceneManager::LoadScene("TapToPlay");  // the canvas is made in it
        // Unlike the loader, the canvas is active from the start; its button and age screen are
        // linked after the component is added, but before a frame is ticked.
        auto* canvas = engine::SceneObject::Create("CanvasTapToPlay");
        start = canvas->AddComponent<StartingLoader>();
        auto* button = engine::SceneObject::Create("TapToPlay");
        button->transform().SetParent(&canvas->transform());
        start->tapToPlayButton = button->AddComponent<engine::Button>();
        // The button and the age screen start hidden, so a test that finds them active knows that
        // StartingLoader showed them.
        button->SetActive(false);
        age = engine::SceneObject::Create("AgeScreen");
        age->transform().SetParent(&canvas->transform());
        age->SetActive(false);
        start->underAgeScreen = age;
    }
    // Undoes SetUp in reverse: engine objects and registered scenes are dropped before the base
    // fixture ends, so the next test can register the same scene names again.
    void TearDown() override {
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        CatalogueTest::TearDown();
    }
    // Ticks fixed steps of 1/60 second, so 60 frames make one second of game time whatever the
    // real speed of the run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    }

    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<MapStateModel> mapState;
    // These three pointers own nothing, since the engine owns the objects. They must not be used
    // after the canvas has gone with its scene, and a test that replaces the canvas has to set
    // start again.
    LevelLoader* loader = nullptr;
    StartingLoader* start = nullptr;
    engine::SceneObject* age = nullptr;
};

TEST_F(StartSceneTest, InTapToPlayTheBarFillsInASecondAndThenShowsTheAgeScreenAndTheButton) {
    // Half a second: the bar is still filling, so the age screen must not be up yet.
    Frames(30);
    EXPECT_FALSE(age->activeSelf());
    // Together with the first 30 this makes 65 frames, about 1.08 seconds, just past the second
    // the bar takes at a speed factor of 1.
    Frames(35);
    EXPECT_EQ(start->progressBarSpeedFactor, 1);
    EXPECT_TRUE(age->activeSelf());
    EXPECT_TRUE(start->tapToPlayButton->sceneObject().activeSelf());
}

TEST_F(StartSceneTest, TheTapWaitsForTheAgeAnswerThenShowsTheIntroOnceAndLoadsTheCorridor) {
    start->OnClickHandlerLoadLevel("");
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay") << "the age screen is not answered";
    // Read this as "the intro is still to be played": it is true before the first accepted tap and
    // false after it. A tap stopped at the age gate must leave it true, or the player would never
    // see the intro.
    EXPECT_TRUE(loader->IntroVideoIsPlayed());

    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    start->OnClickHandlerLoadLevel("");
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay") << "both answers are needed";

    // The stored value is 0, yet the next tap goes through: the gate asks whether there is an
    // answer, and a "no" is one.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    start->OnClickHandlerLoadLevel("");
    // No frame is ticked between the tap and this check, so the mark has to be set inside the
    // click handler itself, while the scene change may take the frames that follow.
    EXPECT_FALSE(loader->IntroVideoIsPlayed()) << "the intro is marked shown";
    Frames(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Corridor");
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr) << "the canvas is gone after the tap";
}

TEST_F(StartSceneTest, PickingAHeroDressesItInItsClassicCostumeOnceAndUndressesTheOther) {
    // The fixture brings the database but no sound, so the sound fixture is run by hand beside it
    // and has to be torn down at the end of the test.
    SoundSetup sound;
    sound.SetUp();
    SoundTest::AddClip("menu-tap", 0.2f);
    SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
    // One costume for each hero, in separate categories and both at index 1. The second hero is
    // VOSSA in the handler and the enum, but its costume is filed under QuilloCostumes.
    Rows("item_config", nlohmann::json::array(
                            {{{"id", "CostumeClassicDusko"}, {"name", "CostumeClassicDusko"}, {"category", "DuskoCostumes"}, {"index", 1}},
                             {{"id", "CostumeQuilloClassic"}, {"name", "CostumeQuilloClassic"}, {"category", "QuilloCostumes"}, {"index", 1}}}));
    // The inventory needs the items and the items need the purchases, so they are made and
    // initialised in that order.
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
    // The screen to hide is the component's own object, so the first pick switches off the object
    // the handler lives on. The later picks still work because they are direct method calls.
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
    // Three is a number that a grant would not leave behind: adding one would give 4 and resetting
    // to one would give 1, so either would show in the check below.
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
    // Kept inactive until the flags, the sound manager, both sprites and the button are set, so
    // the controller does not start half configured.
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
    // The picture sits on a child of the button and is not handed to the controller, which has to
    // reach it through soundButton to swap its sprite.
    icon->transform().SetParent(&button->transform());
    auto* image = icon->AddComponent<engine::Image>();
    controller->soundButton = button->AddComponent<engine::Button>();
    go->SetActive(true);
    EXPECT_EQ(TapToPlayController::ttpControl(), controller);

    // Before this call Main is open and Music muted; after it Main is muted and Music open, and
    // the second call brings the first state back. Copying one layer's state to the other would
    // fail here, as the two must stay opposite. The icon follows Main, so it shows "off" even
    // while Music is open.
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
    // The objectives are static and may have been filled by an earlier test, so they are cleared
    // to make the first component do the filling.
    GameDefinitions::ResetForTests();
    engine::SceneObject::Create("Definitions")->AddComponent<LoadingDefinitions>();
    engine::Engine::Instance().Tick(1.0f / 60);
    ASSERT_EQ(GameDefinitions::objectives().size(), 7u);
    // A marker text: if the second component filled the table again, it would be overwritten.
    GameDefinitions::objectives()[GameDefinitions::GameModes::BASIC] = "changed";
    engine::SceneObject::Create("Definitions again")->AddComponent<LoadingDefinitions>();
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(GameDefinitions::objectives()[GameDefinitions::GameModes::BASIC], "changed");
}

// A start canvas as a scene file gives it: references by path, clicks bound.
nlohmann::json DescribedCanvas(const nlohmann::json& links, const std::string& okButton = "Ok") {
    // Describes one object of the tree; without the last argument it gets an empty child list.
    auto element = [](const char* name, bool active, nlohmann::json components, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"active", active}, {"components", components}, {"children", children}};
    };
    const nlohmann::json rect = {{"type", "RectTransform"}};
    const nlohmann::json button = {{"type", "Button"}};
    // The parts directly under the canvas start inactive, so what a test sees later was switched
    // on by the components. Paths in links start at the canvas, as in "Bar/Fill", while okButton
    // starts at the popup that holds it, so "Ok" means the object at "Age/Ok".
    return {{"name", "CanvasTapToPlay"},
            {"components", {{{"type", "Canvas"}}, rect, {{"type", "StartingLoader"}, {"settings", {{"links", links}}}}}},
            {"children",
             {element("Tip", false, {rect, {{"type", "Text"}}}),
              element("Bar", false, {rect, {{"type", "Image"}}}, {element("Fill", true, {rect, {{"type", "Image"}}})}),
              element("Tap", false, {rect, {{"type", "Image"}}, button}),
              element("Age", false,
                      {rect, {{"type", "ModalUnderAgeScreenPopup"}, {"settings", {{"okButton", okButton}}}}},
                      {element("Ok", true, {rect, {{"type", "Image"}}, button})})}}};
}

TEST_F(StartSceneTest, ADescribedCanvasFindsItsPartsByPathAndItsButtonTapsToPlay) {
    // The canvas from SetUp has the same name and would be found in place of the described one.
    // The frame after Destroy lets the removal take effect before the new one is built.
    engine::Destroy(engine::SceneObject::Find("CanvasTapToPlay"));
    Frames(1);
    // The description names its components by string, so both sets of types must be registered
    // before Build looks them up.
    engine::MediaComponentTypes::Register();
    StartComponentTypes::Register();
    // Capturing starts before the build, so an empty log afterwards means that all five links and
    // the OK button were resolved without complaint.
    engine::LogCapture log;
    const nlohmann::json links = {{"loadingTip", "Tip"}, {"loadingBar", "Bar"}, {"loadingFill", "Bar/Fill"},
                                  {"tapToPlayButton", "Tap"}, {"underAgeScreen", "Age"}};
    engine::SceneDescription::Parse("TapToPlay", {{"objects", {DescribedCanvas(links)}}}).Build();
    EXPECT_TRUE(log.Entries().empty());
    auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
    ASSERT_NE(canvas, nullptr);
    start = canvas->GetComponent<StartingLoader>();
    ASSERT_NE(start->loadingFill.Get(), nullptr);
    EXPECT_EQ(&start->loadingFill->sceneObject(), &canvas->transform().Find("Bar/Fill")->sceneObject());
    EXPECT_EQ(start->underAgeScreen.Get(), &canvas->transform().Find("Age")->sceneObject());

    Frames(30);
    EXPECT_TRUE(start->loadingTip->sceneObject().activeSelf()) << "the tip shows while the bar fills";
    // The fill is drawn as a width: the counter runs from 0 towards 1 and is multiplied by
    // maxFillAmount, so a counter of 0.5 gives half the full width.
    EXPECT_FLOAT_EQ(start->loadingFill->sceneObject().GetComponent<engine::RectTransform>()->sizeDelta().x,
                    start->loadingCounter * StartingLoader::maxFillAmount);
    Frames(35);
    auto* tap = start->tapToPlayButton.Get();
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(tap->sceneObject().activeInHierarchy());
    ASSERT_TRUE(start->underAgeScreen->activeInHierarchy());

    // The age screen's OK without an age on a wheel leaves it up; the tap waits for an answer.
    auto* ok = canvas->transform().Find("Age/Ok")->sceneObject().GetComponent<engine::Button>();
    // Press returning true means the click reached the button, so the screen staying up is the
    // popup's decision and not a click that got lost.
    EXPECT_TRUE(engine::UiPointer::Press(*ok));
    EXPECT_TRUE(start->underAgeScreen->activeInHierarchy());
    EXPECT_TRUE(engine::UiPointer::Press(*tap));
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TapToPlay");

    engine::PlayerPrefs::SetInt("isAgePromptAnswered", 1);
    // Here the answer is 1, where the earlier test stored 0; both let the tap through.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    EXPECT_TRUE(engine::UiPointer::Press(*tap));
    Frames(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Corridor");
    EXPECT_EQ(engine::SceneObject::Find("CanvasTapToPlay"), nullptr);
}

TEST_F(StartSceneTest, ADescribedCanvasRefusesLinksThatFindNothingOrTheWrongPart) {
    engine::MediaComponentTypes::Register();
    StartComponentTypes::Register();
    // A case breaks one thing in an otherwise sound canvas, either a link or the OK button, and
    // names a part of the error it must log.
    struct Case {
        nlohmann::json links;
        std::string okButton;
        const char* error;
    };
    // Covers a path that leads nowhere, an object without the needed component, and an unknown
    // link name. In the last row "Tip" does exist under the canvas but not under the age popup,
    // which shows where the OK path starts.
    const Case cases[] = {
        {{{"loadingBar", "Nowhere"}}, "Ok", "StartingLoader: \"loadingBar\" finds nothing at 'Nowhere'"},
        {{{"loadingTip", "Bar"}}, "Ok", "StartingLoader: \"loadingTip\" at 'Bar' has no Text"},
        {{{"tapToPlayButton", "Tip"}}, "Ok", "\"tapToPlayButton\" at 'Tip' has no Button"},
        {{{"progress", "Bar"}}, "Ok", "StartingLoader: no link is named \"progress\""},
        {nlohmann::json::object(), "Tip", "ModalUnderAgeScreenPopup: \"okButton\" finds nothing at 'Tip'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A new capture for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        engine::SceneDescription::Parse("TapToPlay", {{"objects", {DescribedCanvas(c.links, c.okButton)}}}).Build();
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error));
    }
}

}  // namespace
}  // namespace Zintar::testing
