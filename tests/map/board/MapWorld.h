/*
 * Builds, for each test, a database row and a set of loaded models, binds them with the signals in
 * one context, and on request assembles a map view over them. Data flows one way: the fixture's
 * settings go into the database, the models load from it, the context hands the models out, and
 * the view receives them when it is joined. The order therefore matters: settings are fixed before
 * the models load, the context is filled before Map() joins the view, and the view is read only
 * after Map() returns. The two recording doubles are held by the fixture and bound in the context
 * as the same objects, so a test can look directly at what reached them.
 */
#pragma once
// A small map world: the shipped database with a "Default" map of 40 levels,
// the real level, map, progress and inventory models in a game context with
// the map's signals, a popup manager that records what is opened, and two
// hills of ten stations registered as resources. The map controller is made
// on an inactive object, joined, then activated, so its board is built from
// the injected models as in the scene; frames are stepped by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "contracts/economy/GameElementData.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/presentation/IBackButtonService.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/gamestate/GameStateModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/items/ItemServices.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "map/board/MapUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/ioc/Context.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar::testing {

class RecordingPopups final : public IModalityManager {
public:
    // One call to Add, copied at the time of the call, so later changes to the handle do not alter
    // the record.
    struct Added {
        std::string path;
        IModalMaskType mask;
        bool overriding, stacking;
    };
    // Kept in call order and not cleared here, so a test that opens several popups sees them all.
    std::vector<Added> added;
    // Set by the test alone. Add leaves it untouched, so recording a popup does not make
    // IsModalPresent report one.
    bool present = false;

    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding, bool isStacking) override {
        // Handles of another type fail the cast and are recorded with an empty path instead of
        // being dropped, so the count of entries still matches the count of calls. The handle
        // itself must not be null, because its mask type is read either way.
        auto* app = dynamic_cast<AppModalHandleBase*>(handle.get());
        added.push_back({app ? app->TemplatePath() : "", handle->MaskType(), isOverriding, isStacking});
        // The caller gets its own handle back, as if the popup had been accepted.
        return handle;
    }
    bool IsModalPresent() const override { return present; }
    std::string ModalName() const override { return ""; }
    void CloseAllModals() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& a : added) paths.push_back(a.path);
        return paths;
    }
};

class RecordingBack final : public IBackButtonService {
public:
    std::vector<IBackButtonListener*> listeners;
    void AddListener(IBackButtonListener* l) override { listeners.push_back(l); }
    void RemoveListener(IBackButtonListener* l) override {
        // Drops every entry equal to the pointer, so a listener added twice is gone after one
        // removal, and removing an unknown one changes nothing. AddListener does not filter
        // duplicates, which lets a test notice a double registration.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void DefaultBackButtonAction() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
};

class MapWorld : public ::zintar::testing::ModelTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Four hill templates of ten stations give 40 places, the same as the default levelCount.
    static constexpr int kStationsPerHill = 10;
    static constexpr float kHillHeight = 1000;

    void SetUp() override {
        // The base comes first: db, the signals and Local() used below belong to it.
        ModelTest::SetUp();
        // These resets and the hero choice below act on state shared by the whole process, so each
        // test starts from the same values whatever ran before it.
        engine::Engine::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        LevelLoaderBase::ResetForTests();
        GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
        // Clears the existing map rows, leaving the "Default" row written below as the only one.
        Sql(Local(), "DELETE FROM map_config");
        // Runs after the base has opened the database, so Parameter can write, and before the JSON
        // is built, because unlocks, capPoints and levelCount are copied into it here. Changing
        // those members later does not reach the stored map.
        Configure();
        nlohmann::json names = nlohmann::json::array();
        // Level names count from 1 while indexes count from 0, so index 0 is "1" and index 39 is
        // "40". Stars relies on the same shift.
        for (int i = 1; i <= levelCount; ++i) names.push_back(std::to_string(i));
        nlohmann::json map{{"id", "Default"}, {"levelNames", names}, {"unlocks", unlocks}, {"unlockDoorPoints", capPoints}};
        ASSERT_TRUE(db->SaveConfig("map_config", "Default", map.dump()));

        // Each model is loaded as it is made, so the order follows the dependencies: mapState
        // needs general, levels and maps, and inventory needs items.
        general = Made<GeneralParameterConfigModel>(db, configsSignal);
        levels = Made<LevelStateModel>(db, sharedSignal);
        maps = Made<MapConfigModel>(db, configsSignal);
        mapState = Made<MapStateModel>(db, statesSignal, general, levels, maps);
        progress = Made<ProgressStateModel>(db, statesSignal, Made<RankConfigModel>(db, configsSignal));
        items = Made<ItemConfigModel>(db, configsSignal, Made<IAPConfigModel>(db, configsSignal));
        inventory = Made<InventoryStateModel>(db, statesSignal, items);
        // Always built, so a test can use it directly, but put in the context only when
        // withItemServices is set.
        itemServices = std::make_shared<ItemServices>();
        itemServices->itemConfigModel = items;
        itemServices->inventoryStateModel = inventory;
        itemServices->mapStateModel = mapState;

        auto& b = context.injectionBinder();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToSingleton();
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        // Bound under the interface type, while popups still points to the same object with its
        // record.
        b.Bind<IModalityManager>().ToValue(std::shared_ptr<IModalityManager>(popups));
        b.Bind<IBackButtonService>().ToValue(std::shared_ptr<IBackButtonService>(back));
        b.Bind<GeneralParameterConfigModel>().ToValue(general);
        b.Bind<LevelStateModel>().ToValue(levels);
        b.Bind<MapConfigModel>().ToValue(maps);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        if (withItemServices) b.Bind<ItemServices>().ToValue(itemServices);
        BindSignals<Zintar::OpenPreLevelPopup, EnergyChargeCompleteSignal, ModelSyncCompletedSignal, ShopOpenedSignal,
                    CharacterSelectionOpenedSignal, ShopClosedSignal, CharacterSelectionClosedSignal,
                    CharacterSelectionHeroSwitched,
                    CurrencyStateChanged, QuitAppModalOpen, RestorePurchaseClicked, GateUnlockWithCurrencySignal,
                    PreLevelPopupAnimationOutFinished, UnlockPopupAnimationOutFinished,
                    ModalSelectHeroPopupAnimationOutFinished, RateUsAnimationOutFinished, PromptAnimationOutFinished,
                    DailyRewardAnimationOutFinished, ModalSelectHeroPopupStarted, UnlockPopupModalStarted,
                    PreLevelPopupModalStarted, ShowPromptPanel, ShowRateUsPanel, PromptModalStarted,
                    EventModalRequested, GatePanelModalStarted, ShopModalStarted, CharacterSelectionModalStarted,
                    ModalYearBookStarted, MessagesPopupModalStarted, SettingsPopupModalStarted,
                    OutOfLivesPopupModalStarted, GetMoreLivesPopupModalStarted, QuitAppModalStarted,
                    RewardNotificationPopupModalStarted, EnergyRestoredPopupModalStarted,
                    RestoringPurchasesCloseModal, GatePanelAnimationOutFinished, FinishTutorialMapStep,
                    RequestRewardedAdsSignal, RewardedAdResultSignal, NewStuffUnlocked, MysteryBoxTutorialBought,
                    PowerupUpgradedFirstTimeInShop, TutorialMapAnimInFinised, TutorialMapAnimOutFinised>();
        // The templates must exist before Map() activates the controller that names them.
        RegisterResources();
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        engine::SceneManager::ResetForTests();
        LevelLoaderBase::ResetForTests();
        ModelTest::TearDown();
    }

    // Rows a fixture adds before the models load (set `unlocks`, save parameters).
    virtual void Configure() {}
    // Meant to be called from Configure, since the general parameters load right after it. The id
    // serves as both the row key and a field of the row, and the value is passed as text even
    // though the type is "int".
    void Parameter(const std::string& id, const std::string& value) {
        ASSERT_TRUE(db->SaveConfig("general_parameter_config", id,
                                   nlohmann::json{{"id", id}, {"type", "int"}, {"value", value}}.dump()));
    }

    // Init has run before the pointer is returned, so a nested call such as the rank model inside
    // the progress model passes on a loaded dependency.
    template <class Model, class... Args>
    static std::shared_ptr<Model> Made(Args... args) {
        auto model = std::make_shared<Model>(args...);
        model->Init();
        return model;
    }
    // The fold binds the listed types one by one, each as its own singleton.
    template <class... S>
    void BindSignals() {
        (context.injectionBinder().Bind<S>().ToSingleton(), ...);
    }
    // Returns the shared instance, so a test dispatches or listens on the same signal object that
    // the views are injected with.
    template <class S>
    std::shared_ptr<S> Signal() {
        return context.injectionBinder().GetInstance<S>();
    }

    static engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
        auto* child = engine::SceneObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }

    // One station: a button with its image, the label, three stars, the gift-box spawn point and the lights.
    static LevelStation* Station(engine::SceneObject& hill, int position) {
        auto* o = Child(hill, "Station" + std::to_string(position));
        // Stations sit 100 apart: position 0 at height 0, position 9 at 900, one step short of
        // kHillHeight.
        o->transform().SetLocalPosition({0, 100.0f * static_cast<float>(position), 0});
        o->AddComponent<engine::RectTransform>();
        auto* station = o->AddComponent<LevelStation>();
        o->AddComponent<engine::Image>();
        station->button = o->AddComponent<engine::Button>();
        station->buttonText = Child(*o, "Label")->AddComponent<engine::Text>();
        auto* stars = Child(*o, "Stars");
        station->stars = stars;
        station->star1 = Child(*stars, "Star1")->AddComponent<engine::Image>();
        station->star2 = Child(*stars, "Star2")->AddComponent<engine::Image>();
        station->star3 = Child(*stars, "Star3")->AddComponent<engine::Image>();
        station->unlockGiftBoxSpawnPoint = Child(*o, "Spawn");
        auto* lights = Child(*o, "Lights");
        // Starts dark, so lights found active later were switched on after the station was built.
        lights->SetActive(false);
        station->threeStarLights = lights;
        return station;
    }

    void RegisterResources() {
        // The builder keeps its own copy of h because it can run after the loop has ended. It
        // captures nothing of the fixture, which works because Station and Child are static.
        for (int h = 1; h <= 4; ++h)
            engine::Resources::AddTemplate("Test/Hill" + std::to_string(h), "Hill", [h](engine::SceneObject& root) {
                auto* hill = root.AddComponent<MapPrefabElement>();
                hill->height = kHillHeight;
                // Added in ascending order, so an entry's place in the hill's list equals its
                // station position.
                for (int i = 0; i < kStationsPerHill; ++i) hill->levels.emplace_back(Station(root, i));
                // Only the even hills, 2 and 4, carry this text, hidden at first.
                if (h % 2 == 0) Child(root, "MoreLevelsText")->SetActive(false);
            });
        engine::Resources::AddTemplate(MapUI::CapBoxResource, "GraduatingCapBox", [](engine::SceneObject&) {});
        engine::Resources::AddTemplate(MapUI::GiftBoxResource, "UnlockGiftBox", [](engine::SceneObject& root) {
            root.AddComponent<engine::Button>();
            Child(root, "Highlight")->SetActive(false);
        });
    }

    // Stars for the levels of the given global indexes.
    void Stars(std::initializer_list<int> indexes, int stars = 2) {
        for (int index : indexes) {
            // Turns the index into the level's name: index 4 writes the row "5".
            LevelStateData row(std::to_string(index + 1));
            // Replaces the whole progress list, so the row holds the stars and nothing else.
            row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
            ASSERT_TRUE(levels->SetLevel(row));
        }
    }
    // The last index is included: 4 gives stars to levels "1" to "5", and -1 writes nothing.
    void StarsUpTo(int lastIndex, int stars = 2) {
        for (int i = 0; i <= lastIndex; ++i) Stars({i}, stars);
    }

    // The map controller with its scene data, joined and created.
    MapUI* Map() {
        root = engine::SceneObject::Create("MapUI");
        // Kept inactive while fields are set and the view is joined, so that activation finds
        // everything in place.
        root->SetActive(false);
        auto* ui = root->AddComponent<MapUI>();
        // These names must match the templates added in RegisterResources.
        ui->mapPrefabs = {"Test/Hill1", "Test/Hill2", "Test/Hill3", "Test/Hill4"};
        ui->mapModelParent = Child(*root, "Hills");
        auto* content = Child(*root, "Content");
        ui->mapRect = content;
        auto* scroll = Child(*root, "Scroll")->AddComponent<MapScrollRect>();
        scroll->content = content;
        scroll->scrollRange = 1500;
        ui->scrollRect = scroll;
        pin = Child(*root, "Pin");
        ui->mapPinPointer = pin;
        ui->duskoPinPointer = Child(*pin, "Dusko");
        ui->vossaPinPointer = Child(*pin, "Vossa");
        // Gives all eight fields a sprite first. Six then get a name of their own below, while the
        // two gate sprites keep "sprite", so Look returns that same name for either of them.
        for (auto* sprite : {&ui->starOn, &ui->starOff, &ui->vanquishedLevelSprite, &ui->currentLevelSprite,
                             &ui->disabledLevelSprite, &ui->graduationLevelSprite, &ui->gateSprite,
                             &ui->gateSpriteUnlocked})
            *sprite = std::make_shared<engine::Sprite>("sprite", nullptr);
        ui->starOn = std::make_shared<engine::Sprite>("on", nullptr);
        ui->starOff = std::make_shared<engine::Sprite>("off", nullptr);
        ui->vanquishedLevelSprite = std::make_shared<engine::Sprite>("done", nullptr);
        ui->currentLevelSprite = std::make_shared<engine::Sprite>("current", nullptr);
        ui->disabledLevelSprite = std::make_shared<engine::Sprite>("locked", nullptr);
        ui->graduationLevelSprite = std::make_shared<engine::Sprite>("graduation", nullptr);
        auto* shopButton = Child(*Child(*root, "ShopHolder"), "Shop")->AddComponent<engine::Button>();
        ui->hudButtons = {{UIMapButtons::SHOP, shopButton, true}};
        // Points to the button's holder, not to the button itself.
        hudShop = &shopButton->transform().parent()->sceneObject();
        // The test's last chance to change the scene data, after the defaults so that it can
        // override them, and before injection. The member map is not yet set for this view, so the
        // callback must work through its argument.
        configure(*ui);
        // Joining must come before activation, otherwise the board would be built without its
        // injected models.
        context.AddView(*ui);
        root->SetActive(true);
        map = ui;
        return ui;
    }

    static void Frame(float dt = kFrame) { engine::Engine::Instance().Tick(dt); }
    static void Seconds(float seconds) {
        // Rounds to the nearest whole frame, so a quotient just under 60 for one second still
        // gives 60 instead of being cut to 59. Half a second gives 30 frames, and 0.005 seconds
        // gives none.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }

    // Reads the name given to the sprite in Map(), such as "done" or "locked", or an empty string
    // when there is no image or sprite. The index counts across all hills and is not
    // range-checked, and Map() must have run.
    std::string Look(int mapIndex) const {
        auto* station = map->allLevels[static_cast<size_t>(mapIndex)].Get();
        auto* image = station->ButtonImage();
        return image && image->sprite ? image->sprite->name() : "";
    }
    bool Interactable(int mapIndex) const { return map->allLevels[static_cast<size_t>(mapIndex)].Get()->button.Get()->interactable; }
    engine::Vector3 StationPosition(int mapIndex) const {
        return map->allLevels[static_cast<size_t>(mapIndex)].Get()->transform().position();
    }

    // Stored in the map row during SetUp, so fill it in Configure.
    nlohmann::json unlocks = nlohmann::json::object();
    nlohmann::json capPoints = nlohmann::json::object();
    // Read once in SetUp, so it has to be set by then, for example in Configure.
    bool withItemServices = false;
    int levelCount = 40;
    std::shared_ptr<ItemConfigModel> items;
    std::shared_ptr<ItemServices> itemServices;
    // Does nothing by default, so Map() can call it unconditionally. Unlike the virtual Configure,
    // which shapes the data before the models load, this one adjusts the view and must be assigned
    // before Map().
    std::function<void(MapUI&)> configure = [](MapUI&) {};
    ioc::Context context;
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingBack> back = std::make_shared<RecordingBack>();
    std::shared_ptr<GeneralParameterConfigModel> general;
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<MapStateModel> mapState;
    std::shared_ptr<ProgressStateModel> progress;
    std::shared_ptr<InventoryStateModel> inventory;
    // These four stay null until Map() fills them, and a second call points them at the new scene.
    engine::SceneObject* root = nullptr;
    engine::SceneObject* pin = nullptr;
    engine::SceneObject* hudShop = nullptr;
    MapUI* map = nullptr;
};

}  // namespace Zintar::testing
