/*
 * Builds a playable corridor around a real DoorsController and LevelLoader, shared by the
 * controller's tests and the shipped-scene tests. SetUp only fills the catalogue and registers
 * scenes and templates; Open then creates the models if Start has not run, binds them with the
 * signals, wires the loader and, unless told otherwise, adds the rig. State the controller must
 * find when it starts, such as a tutorial already shown, therefore goes between Start and Open.
 * Tests act through signals and touch gestures and read the result from the recorders, the rig's
 * position and the active scene.
 */
#pragma once
// The corridor over a real game database: three doors (the first, one that
// opens with three caps and one sold for money) and the all-doors pack row in
// the group "CorridorDoors", forty levels on the map record, the player's
// models, the live level loader with scenes "Corridor", "Map" and "Game", a
// rig with its orthographic main camera, the doors' parent and the wall, and
// door templates with a collider, a watcher holder and a warning bubble.
// Popups are recorded by a modality manager; analytics by a recorder.
#include <memory>
#include <string>
#include <vector>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "contracts/analytics/IClassEvents.h"
#include "contracts/popups/ShopFlags.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/corridor/CorridorNativeBackHandler.h"
#include "map/corridor/DoorsController.h"
#include "map/corridor/TiledWall.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TouchGestures.h"
#include "presentation/backbutton/BackButtonService.h"

namespace Zintar::testing {

// Keeps the entered doors in call order, so a test can check both which door was entered and that
// none was.
class RecordingClassEvents final : public IClassEvents {
public:
    std::vector<std::string> entered;
    void ClassEnteredEvent(const std::string& className) override { entered.push_back(className); }
};

// A restore request is only counted and finishes nothing; a test plays the store's answer by
// dispatching restored itself.
class RestoringBilling final : public IBillingService {
public:
    // The same signal is handed out on every call, so a dispatch from the test reaches whoever
    // subscribed through the interface.
    std::shared_ptr<PurchasesRestoredSignal> restored = std::make_shared<PurchasesRestoredSignal>();
    int restores = 0;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override { return restored; }
    void RestorePurchases() override { ++restores; }
    void InitBilling() override {}
};

// Replaces the start of a match with a note of the level id, so a tap on a door can be checked
// without running a game.
class RecordingMatch final : public MatchStateModel {
public:
    std::vector<std::string> started;
    void StartMatchInLevel(const std::string& levelConfigId) override { started.push_back(levelConfigId); }
};

struct CorridorTest : LevelPopupWorldOn<GeneralServicesTest> {
    std::shared_ptr<RecordingClassEvents> classEvents = std::make_shared<RecordingClassEvents>();
    std::shared_ptr<RestoringBilling> billing = std::make_shared<RestoringBilling>();
    // Created in Open, unlike the two recorders above, so it is null until then.
    std::shared_ptr<RecordingMatch> match;
    // The raw pointers from here on refer to objects owned by the scene. They are null before
    // Open, and all but the loader stay null after Open(false).
    LevelLoader* loader = nullptr;
    engine::SceneObject* rig = nullptr;
    engine::SceneObject* doorsParent = nullptr;
    engine::SceneObject* wall = nullptr;
    DoorsController* doors = nullptr;
    // Every arrow update since Open, in the form written by Arrow; tests clear it to look at one
    // step alone.
    std::vector<std::string> arrows;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // Each of these scenes is a builder that makes a single root object, enough for a test to
        // recognise a scene change by the active scene's name.
        for (const char* name : {"Load", "Map", "Game"})
            engine::SceneManager::AddScene(name, [name] { engine::SceneObject::Create(std::string(name) + "Root"); });
        // The corridor and its HUD are the shipped scene descriptions.
        engine::SceneManager::AddScene("Corridor");
        engine::SceneManager::AddScene("CorridorUI");
        nlohmann::json names = nlohmann::json::array();
        for (int i = 1; i <= 40; ++i) names.push_back(std::to_string(i));
        Rows("map_config", nlohmann::json::array({{{"id", "Default"}, {"levelNames", names}}}));
        auto asset = [](const char* id, const std::string& value) {
            return nlohmann::json{{"id", id}, {"assetType", 1}, {"value", value}};
        };
        // The watcher's path is stored in two parts: "Corridor/Watchers/" and "Teacher" together
        // give the template registered at the end of SetUp. The prefab path likewise has to match
        // a DoorTemplate path.
        auto door = [&](const char* id, const char* name, int index, nlohmann::json costs, const char* iap) {
            return nlohmann::json{{"id", id},
                                  {"name", name},
                                  {"index", index},
                                  {"iapConfigId", iap},
                                  {"costs", costs},
                                  {"assets", {asset("prefabPath", std::string("Corridor/") + name),
                                              asset("watcherPrefabPath", "Corridor/Watchers/"),
                                              asset("watcherPrefabName", "Teacher")}}};
        };
        // Biology costs nothing, Chemistry three caps, and Art nine caps or the product "doorArt".
        // The pack row has index 0, so it would stand ahead of Biology if it were taken for a
        // door.
        Rows("item_config", nlohmann::json::array({
                                door("CorridorDoor_Biology", "Biology", 1, nlohmann::json::array(), ""),
                                door("CorridorDoor_Chemistry", "Chemistry", 2, {Currency("HARD", 3)}, ""),
                                door("CorridorDoor_Art", "Art", 3, {Currency("HARD", 9)}, "doorArt"),
                                {{"id", "AllClassesUnlockCost"}, {"itemType", 3}, {"index", 0}},
                                {{"id", "GraduationCap"}, {"category", "Currency"}},
                            }));
        // The ids are deliberately out of order: only sorting by index can give Biology,
        // Chemistry, Art.
        Rows("item_group_config",
             nlohmann::json::array({{{"id", "CorridorDoors"},
                                     {"items", {"CorridorDoor_Art", "AllClassesUnlockCost", "CorridorDoor_Biology",
                                                "CorridorDoor_Chemistry"}}}}));
        for (const char* name : {"Biology", "Chemistry", "Art"}) DoorTemplate(std::string("Corridor/") + name);
        engine::Resources::AddTemplate("Corridor/Watchers/Teacher", "Teacher", [](engine::SceneObject&) {});
    }
    // Touch gestures and shop flags are static, so without these resets one test's listeners and
    // raised flags would reach the next.
    void TearDown() override {
        engine::TouchGestures::ResetForTests();
        ModalPopupShopFlags::ResetForTests();
        GeneralServicesTest::TearDown();
    }

    static void DoorTemplate(const std::string& path) {
        engine::Resources::AddTemplate(path, "Door", [](engine::SceneObject& root) {
            root.transform().SetPosition({0, 0, 0});
            // The collider is what a tap hits. It is 4 wide while doors stand 7 apart, which
            // leaves a gap of 3 between neighbours.
            root.AddComponent<engine::BoxCollider2D>(engine::Vector2{4, 6});
            auto* holder = engine::SceneObject::Create("WatcherHolder");
            // Passing false keeps the child's local position, so it stays at the door's origin
            // wherever the door is placed.
            holder->transform().SetParent(&root.transform(), false);
            auto* warning = engine::SceneObject::Create("WarningHolder");
            warning->transform().SetParent(&root.transform(), false);
            auto* bubble = engine::SceneObject::Create("Bubble");
            bubble->transform().SetParent(&warning->transform(), false);
        });
    }

    // The models (once), the loader and the corridor (unless a test brings
    // its own); the controller starts in the next frame.
    void Open(bool withRig = true) {
        // A test that called Start itself has already changed the models, and starting again here
        // is skipped to keep them.
        if (!mapState) Start();
        match = std::make_shared<RecordingMatch>();
        auto& b = context.injectionBinder();
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<GeneralServices>().ToValue(general);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        // Bound under the interface type, which is what the controller asks for; the recorder
        // behind it stays readable through the fixture's own pointer.
        b.Bind<IClassEvents>().ToValue(std::shared_ptr<IClassEvents>(classEvents));
        b.Bind<IBillingService>().ToValue(std::shared_ptr<IBillingService>(billing));
        b.Bind<MatchStateModel>().ToValue(std::shared_ptr<MatchStateModel>(match));
        b.Bind<ModelSyncCompletedSignal>().ToSingleton();
        b.Bind<LastAdditiveSceneLoaded>().ToSingleton();
        b.Bind<StartScenesSequenceLoading>().ToSingleton();
        b.Bind<QuitAppModalOpen>().ToSingleton();
        BindSignals<ShopOpenedSignal, ShopClosedSignal, CharacterSelectionOpenedSignal, CharacterSelectionClosedSignal,
                    UnlockDoorModalPopupStarted, UnlockDoorModalPopupAnimOutFinished, LeftCorridorArrowButtonClick,
                    RightCorridorArrowButtonClick, TutorialClickOnFirstDoorInCorridorStart,
                    CheckNextDoorTutorialInCorridorStart, CheckNextDoorTutorialInCorridorFinished, CorridorDoorUnlocked>();
        // Subscribed before the controller exists, so the arrow states it sends while starting are
        // recorded as well.
        Signal<LeftCorridorArrowButtonChanged>()->AddListener(
            [this](bool visible, bool interactable) { arrows.push_back(Arrow("L", visible, interactable)); });
        Signal<RightCorridorArrowButtonChanged>()->AddListener(
            [this](bool visible, bool interactable) { arrows.push_back(Arrow("R", visible, interactable)); });

        auto* loaderObject = engine::SceneObject::Create("LevelLoader");
        // Switched off while its fields are filled, so the loader can't wake up half wired. It
        // takes no part in context injection, hence the assignments by hand.
        loaderObject->SetActive(false);
        loader = loaderObject->AddComponent<LevelLoader>();
        loader->requiresContext = false;
        loader->autoRegisterWithContext = false;
        // One scene per list, so the active scene's name alone tells which of the three routes was
        // taken.
        loader->CorridorScenes = {"Corridor"};
        loader->MapScenes = {"Map"};
        loader->LevelScenes = {"Game"};
        loader->mapConfigModel = maps;
        loader->mapStateModel = mapState;
        loader->levelStateModel = levels;
        // These must be the context's own signal instances; with others the loader and the
        // controller would not hear each other.
        loader->lastAdditiveSceneLoaded = Signal<LastAdditiveSceneLoaded>();
        loader->startScenesSequenceLoading = Signal<StartScenesSequenceLoading>();
        loaderObject->SetActive(true);
        // The shipped-scene tests stop here and get camera, doors and wall from the loaded scene.
        if (!withRig) return;

        rig = engine::SceneObject::Create("Rig");
        auto* camera = engine::SceneObject::Create("Camera");
        // As a child of the rig the camera travels with it, which keeps the door in front of the
        // rig at the middle of the screen for TapMiddle.
        camera->transform().SetParent(&rig->transform(), false);
        camera->transform().SetLocalPosition({0, 0, -10});
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>()->orthographic = true;
        doorsParent = engine::SceneObject::Create("Doors");
        wall = engine::SceneObject::Create("Wall");
        wall->AddComponent<TiledWall>();
        // Same order as for the loader: the controller builds its doors when it starts, so parent,
        // wall, speeds and injected models must be set before the rig is activated.
        rig->SetActive(false);
        doors = rig->AddComponent<DoorsController>();
        doors->DoorsParent = doorsParent;
        doors->Background = wall;
        doors->Speed = 0.5f;
        doors->MaxSpeed = 1;  // arrow moves last half a second
        context.AddView(*doors);
        rig->SetActive(true);
        // After this frame the controller has started and the doors stand, so tests can inspect
        // them as soon as Open returns.
        Frame();
    }
    // Asks for each listed signal once so that it is bound before a view needs it. A signal that a
    // test has already fetched stays the same one, so listeners added before Open still hear the
    // controller.
    template <class... S>
    void BindSignals() {
        (Signal<S>(), ...);
    }
    // Writes visibility as + or - and then whether the arrow reacts: ("L", false, true) gives
    // "L-on", a hidden arrow that is still enabled.
    static std::string Arrow(const char* side, bool visible, bool interactable) {
        return std::string(side) + (visible ? "+" : "-") + (interactable ? "on" : "off");
    }
    void SceneListLoaded() { Signal<LastAdditiveSceneLoaded>()->Dispatch(); }
    // A tap at the middle of the screen: the door in front of the rig.
    void TapMiddle() {
        // The cast comes before the division so that an odd width keeps its half pixel: 801 gives
        // 400.5, not 400.
        auto* camera = engine::Camera::main();
        engine::TouchGestures::RaiseShortTap(
            {static_cast<float>(camera->pixelWidth()) / 2, static_cast<float>(camera->pixelHeight()) / 2});
    }
    float RigX() const { return rig->transform().position().x; }
    // The scene the loader's chain ends in.
    static std::string LoadedScene() {
        // Ten frames give the loader time to work through its scene chain. The call moves time on,
        // so state that matters before the load has to be checked first.
        Frames(10);
        return engine::SceneManager::GetActiveScene().name();
    }
    // Replaces the level's whole progress with this one star entry and saves it. The models must
    // exist, so call it after Start or Open.
    void Stars(const std::string& level, int stars) {
        auto row = levels->GetLevel(level);
        row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
        ASSERT_TRUE(levels->SetLevel(row));
    }
};

}  // namespace Zintar::testing
