// The corridor's HUD overlay on a real database and the real popup manager:
// HUD buttons unlocked by progress and shown by their record, the shop's
// call-to-action mark, the root hidden behind popups, the quit popup only on
// an empty screen, the restore of purchases (by hand once per scene, and
// automatically on Android until one succeeded), the corridor tutorials'
// layer and the arrows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "contracts/popups/ShopFlags.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/hud/UIMap.h"
#include "popups/frame/PopupFrame.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Resources.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar::testing {
namespace {

// Records restore requests without answering them, so a test can check the state between the
// request and its result. The test sends the result itself by dispatching true or false on
// `restored`.
class RestoringBilling final : public IBillingService {
public:
    // One signal object lives as long as the fake: the getter hands out this same pointer, so a
    // dispatch by the test reaches whoever subscribed through the interface.
    std::shared_ptr<PurchasesRestoredSignal> restored = std::make_shared<PurchasesRestoredSignal>();
    int restores = 0;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override { return restored; }
    void RestorePurchases() override { ++restores; }
    void InitBilling() override {}
};

// Order matters here: the database and map state are prepared first, then Open() binds the models
// and builds the HUD, whose first frame already acts on them. A test that changes map state
// beforehand calls Start() itself.
struct UIMapTest : LevelPopupWorldOn<GeneralServicesTest> {
    std::shared_ptr<RestoringBilling> billing = std::make_shared<RestoringBilling>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    // Stays null until Bind() has run, and Open() uses that to bind just once per test.
    std::shared_ptr<ProgressStateModel> progress;
    ModalityManager* manager = nullptr;
    ObjectPool* pool = nullptr;
    LevelLoader* loader = nullptr;
    engine::SceneObject *root = nullptr, *tutorialLayer = nullptr, *shopParent = nullptr, *mark = nullptr;
    std::map<std::string, engine::SceneObject*> buttons;
    engine::Button *left = nullptr, *right = nullptr;
    UIMap* hud = nullptr;

    // The base fixture comes first, then the application is reset before a new kernel object is
    // built, so nothing from an earlier test is reused. The popup canvas must exist under the
    // kernel before the manager is initialised.
    void SetUp() override {
        GeneralServicesTest::SetUp();
        GameApplication::ResetForTests();
        auto* kernelObject = engine::SceneObject::Create("Kernel");
        auto* kernel = kernelObject->AddComponent<GameApplication>();
        GameApplication::CreateOrGet();
        pool = kernelObject->AddComponent<ObjectPool>();
        auto* popups = engine::SceneObject::Create("Popups");
        popups->transform().SetParent(&kernelObject->transform(), false);
        // The canvas object stays inactive until its mask is assigned, so it is never active with
        // an empty mask field.
        popups->SetActive(false);
        popups->AddComponent<engine::Canvas>();
        auto* mask = engine::SceneObject::Create("Mask");
        mask->transform().SetParent(&popups->transform(), false);
        mask->AddComponent<engine::EventTrigger>();
        mask->SetActive(false);
        popups->AddComponent<ModalsCanvas>()->mask = mask;
        popups->SetActive(true);
        manager = kernelObject->AddComponent<ModalityManager>();
        manager->GetInitializer(kernel->ServiceResolver())->Start(0);
        // Both popup paths get a template with a bare AppModalView, which is enough for the
        // manager to open and close them without real prefabs.
        for (const char* path : {"Prefabs/Popup/Map/QuitAppPopup", "Prefabs/Popup/Map/RestoringPurchasesPopup"})
            engine::Resources::AddTemplate(path, "Popup", [](engine::SceneObject& o) { o.AddComponent<AppModalView>(); });
        // A single powerup at 100 SOFT sets the threshold for the shop's mark: a balance of 100
        // can buy something, 99 cannot.
        Rows("item_config", nlohmann::json::array({{{"id", "PowerupMagnet"}, {"category", "Powerup"},
                                                    {"costs", {Currency("SOFT", 100)}}}}));
    }
    // The platform and the shop flags are global state that tests here change. They are put back
    // before the base teardown, or the Android setting would leak into later tests.
    void TearDown() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        ModalPopupShopFlags::ResetForTests();
        GameApplication::ResetForTests();
        GeneralServicesTest::TearDown();
    }

    // Must run before Open(), which creates and initialises the progress model once. A failed
    // ASSERT leaves just this helper, not the calling test.
    void Progress(int maxLevel) {
        ASSERT_TRUE(db->SyncState("progressState", nlohmann::json{{"maxLevel", maxLevel}}.dump()));
    }
    static engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        auto* child = engine::SceneObject::Create(name);
        if (parent) child->transform().SetParent(&parent->transform(), false);
        return child;
    }

    // The models (once), the loader and the HUD scene; the HUD starts in the next frame.
    void Open() {
        // Keeps a map state that the test has already started and filled; starting again here
        // would put those preparations at risk.
        if (!mapState) Start();
        if (!progress) Bind();
        Scene();
    }
    // Publishes the fixture's own objects in the injection context, so that the test and the HUD
    // work on the same instances. The closing comma list discards its results: the Signal calls
    // are made for their effect alone, before a view is added.
    void Bind() {
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        auto& b = context.injectionBinder();
        // The earlier binding has to go first, so that the real popup manager takes its place
        // instead of competing with it.
        b.Unbind<IModalityManager>();
        // The aliasing constructor with an empty owner gives a pointer that never deletes. The
        // manager is a component of the kernel object, so an owning pointer would destroy it a
        // second time. The pool below is bound the same way.
        b.Bind<IModalityManager>().ToValue(std::shared_ptr<IModalityManager>(std::shared_ptr<void>(), manager));
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<IBillingService>().ToValue(std::shared_ptr<IBillingService>(billing));
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<ObjectPool>().ToValue(std::shared_ptr<ObjectPool>(std::shared_ptr<void>(), pool));
        b.Bind<CurrencyStateChanged>().ToValue(changed);
        (Signal<FinishTutorialMapStep>(), Signal<ShopModalStarted>(), Signal<ShopClosedSignal>(),
         Signal<CharacterSelectionModalStarted>(), Signal<CharacterSelectionClosedSignal>(), Signal<ModalYearBookStarted>(),
         Signal<SettingsPopupModalStarted>(), Signal<SettingsPopupAnimationOutFinished>(),
         Signal<MessagesPopupModalStarted>(), Signal<QuitAppModalOpen>(), Signal<QuitAppModalStarted>(),
         Signal<RestorePurchaseClicked>(), Signal<RestoringPurchasesCloseModal>(), Signal<UnlockDoorModalPopupStarted>(),
         Signal<UnlockDoorModalPopupAnimOutFinished>(), Signal<LeftCorridorArrowButtonClick>(),
         Signal<RightCorridorArrowButtonClick>(), Signal<LeftCorridorArrowButtonChanged>(),
         Signal<RightCorridorArrowButtonChanged>(), Signal<CheckNextDoorTutorialInCorridorStart>(),
         Signal<TutorialClickOnFirstDoorInCorridorStart>(), Signal<LastAdditiveSceneLoaded>(),
         Signal<StartScenesSequenceLoading>());
    }
    // The loader is built once and survives a second call, while the HUD objects are new each time
    // and the fixture's pointers move to the latest ones.
    void Scene() {
        if (!loader) {
            auto* loaderObject = Child(nullptr, "LevelLoader");
            // Inactive while the two context flags are cleared, because they have to be set before
            // the component wakes up.
            loaderObject->SetActive(false);
            loader = loaderObject->AddComponent<LevelLoader>();
            loader->requiresContext = false;
            loader->autoRegisterWithContext = false;
            loaderObject->SetActive(true);
        }

        auto* hudObject = Child(nullptr, "UIMap");
        // The HUD object is activated only after its fields are filled and the view is added to
        // the context. The frame at the end then lets it start with everything in place.
        hudObject->SetActive(false);
        root = Child(hudObject, "UIRoot");
        tutorialLayer = Child(root, "TutorialMap");
        shopParent = Child(root, "ShopHolder");
        buttons["SHOP"] = Child(shopParent, "Shop");
        mark = Child(shopParent, "CallToActionMark");
        for (const char* name : {"YEARBOOK", "CHARACTER_SELECTION", "ENERGY"}) buttons[name] = Child(root, name);
        left = Child(root, "Left")->AddComponent<engine::Button>();
        right = Child(root, "Right")->AddComponent<engine::Button>();
        hud = hudObject->AddComponent<UIMap>();
        hud->UIRoot = root;
        hud->LeftCorridorArrowButton = left;
        hud->RightCorridorArrowButton = right;
        // The shop's entry alone sets the last field to true, and it is also the one whose parent,
        // not the button itself, is checked by Shown().
        hud->hudButtons = {{UIMapButtons::SHOP, buttons["SHOP"], true},
                           {UIMapButtons::YEARBOOK, buttons["YEARBOOK"], false},
                           {UIMapButtons::CHARACTER_SELECTION, buttons["CHARACTER_SELECTION"], false},
                           {UIMapButtons::ENERGY, buttons["ENERGY"], false}};
        context.AddView(*hud);
        hudObject->SetActive(true);
        Frame();
    }
    // Joins the visible names with spaces in a fixed order, so expected strings must keep that
    // order: shop and yearbook give "SHOP YEARBOOK", nothing visible gives "". It reads
    // activeSelf, so a hidden root does not change the answer.
    std::string Shown() const {
        std::string names;
        for (const char* name : {"SHOP", "YEARBOOK", "CHARACTER_SELECTION", "ENERGY"}) {
            auto* object = std::string(name) == "SHOP" ? shopParent : buttons.at(name);
            if (object->activeSelf()) names += std::string(names.empty() ? "" : " ") + name;
        }
        return names;
    }
    void QuitRequest() { Signal<QuitAppModalOpen>()->Dispatch(); }
};

// `pinsDone` lists the levels whose pin animation has finished; `shown` is the exact text expected
// from Shown().
struct UnlockCase {
    int maxLevel;
    std::vector<int> pinsDone;
    std::string shown;
};

struct HudUnlocks : UIMapTest, ::testing::WithParamInterface<UnlockCase> {};

TEST_P(HudUnlocks, TheFirstFrameUnlocksButtonsByProgressAndShowsExactlyTheUnlocked) {
    Progress(GetParam().maxLevel);
    Start();
    // Done before Open(), because the HUD decides about its buttons in its first frame.
    for (int level : GetParam().pinsDone) mapState->AddLevelWithFinishedPinAnimation(level);
    Open();
    EXPECT_EQ(Shown(), GetParam().shown);
    // The stored unlock must agree with what is visible. ENERGY is left out here, yet no expected
    // string contains it, so the check above still requires it to be hidden.
    for (const char* name : {"SHOP", "YEARBOOK", "CHARACTER_SELECTION"})
        EXPECT_EQ(mapState->HudButtonIsUnlocked(name), GetParam().shown.find(name) != std::string::npos) << name;
}

// Progress alone is not enough: level 5 without a finished pin shows nothing. At level 7, pin 4
// gives "SHOP YEARBOOK", and CHARACTER_SELECTION appears once pin 7 is finished too.
INSTANTIATE_TEST_SUITE_P(Progress, HudUnlocks,
                         ::testing::Values(UnlockCase{5, {4}, "SHOP YEARBOOK"}, UnlockCase{4, {4}, "SHOP"},
                                           UnlockCase{5, {}, ""}, UnlockCase{7, {4}, "SHOP YEARBOOK"},
                                           UnlockCase{7, {4, 7}, "SHOP YEARBOOK CHARACTER_SELECTION"}));

using Hud = UIMapTest;

// Adding 100 reaches the powerup's cost of 100, so the mark shows; taking 50 away drops below it.
// This relies on a starting balance under 50.
TEST_F(Hud, TheShopsMarkFollowsWhatCoinsCanBuyAtEachCurrencyChange) {
    Progress(5);
    Start();
    mapState->AddLevelWithFinishedPinAnimation(4);
    ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, 100));
    Open();
    EXPECT_TRUE(mark->activeSelf());
    ASSERT_TRUE(currencies->DecreaseCurrency(Zintar::Currency::SOFT, 50));
    // The balance is lowered first and the change announced afterwards, so the listener sees the
    // new amount.
    changed->Dispatch();
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(Hud, TheQuitRequestIsDroppedOverAPopupAndElseOpensTheQuitPopupBehindWhichTheRootHides) {
    Open();
    // Opened directly through the manager, not by the HUD, so the HUD's own handle list must stay
    // empty. The quit path merely serves as a registered template.
    auto settings = PopupFrame::Open(manager, "Prefabs/Popup/Map/QuitAppPopup", IModalMaskType::Masked, true, false);
    ASSERT_TRUE(manager->IsModalPresent());
    int started = 0;
    Signal<QuitAppModalStarted>()->AddListener([&] { ++started; });
    QuitRequest();
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(hud->allAppModaleHandle().empty());
    settings->View()->Close();
    // The frame lets the close finish; until then the screen may not count as empty and the next
    // quit request would be dropped.
    Frame();
    ASSERT_FALSE(manager->IsModalPresent());

    QuitRequest();
    // The first request has already opened the popup, so the second meets a screen that is no
    // longer empty and is dropped.
    QuitRequest();  // the escape key and the back button in one frame
    EXPECT_EQ(started, 1);
    ASSERT_EQ(hud->allAppModaleHandle().size(), 1u);
    EXPECT_FALSE(root->activeSelf());
    ASSERT_EQ(loader->ActiveModals.size(), 1u);
    EXPECT_EQ(loader->LastOpenedModal.Get(), hud->allAppModaleHandle()[0]->View());

    // No frame is run after this close: the root's return and the loader's removal of the popup
    // are expected at once.
    hud->allAppModaleHandle()[0]->View()->Close();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(loader->ActiveModals.empty());
}

// Hiding is a plain switch, not a count of open popups: an end event shows the root even if it
// belongs to a different popup than the one that hid it.
TEST_F(Hud, TheRootHidesBehindTheBigPopupsAndTheLastEventWins) {
    Open();
    Signal<ShopModalStarted>()->Dispatch(ShopTabs::NONE, "");
    EXPECT_FALSE(root->activeSelf());
    Signal<ShopClosedSignal>()->Dispatch();
    EXPECT_TRUE(root->activeSelf());
    Signal<SettingsPopupModalStarted>()->Dispatch();
    // Settings hid the root and has not closed, yet the door popup's end event brings it back.
    Signal<UnlockDoorModalPopupAnimOutFinished>()->Dispatch();
    EXPECT_TRUE(root->activeSelf());
    Signal<UnlockDoorModalPopupStarted>()->Dispatch(nullptr, nullptr);
    EXPECT_FALSE(root->activeSelf());
    Signal<SettingsPopupAnimationOutFinished>()->Dispatch();
    EXPECT_TRUE(root->activeSelf());
    Signal<StartScenesSequenceLoading>()->Dispatch();
    EXPECT_FALSE(root->activeSelf());
}

// The request is used up by the first click, and the listener by the first answer, whether that
// answer is a success or a failure.
TEST_F(Hud, TheRestoreButtonIsAnsweredOncePerSceneAndStoresOnlyASuccess) {
    network->OnProbeResult(true);
    Open();
    int closes = 0;
    Signal<RestoringPurchasesCloseModal>()->AddListener([&] { ++closes; });
    Signal<RestorePurchaseClicked>()->Dispatch();
    EXPECT_EQ(billing->restores, 1);
    EXPECT_TRUE(manager->IsModalPresent()) << "the restoring notice";
    Signal<RestorePurchaseClicked>()->Dispatch();
    EXPECT_EQ(billing->restores, 1);

    billing->restored->Dispatch(false);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ModalPopupShopFlags::refreshAfterPurchasesRestored());
    EXPECT_EQ(ZRPreferences::GetValue(UIMap::PurchasesRestoredKey, 0), 0) << "a failed restore is not recorded";
    // This success comes after the listener is gone, so the close signal is not sent again and the
    // count stays at 1.
    billing->restored->Dispatch(true);
    EXPECT_EQ(closes, 1) << "the HUD stopped listening";
}

// The offline click still uses up the scene's one answer, so a click after the network returns
// starts no restore either.
TEST_F(Hud, OfflineTheRestoreButtonOpensNothingAndIsNotAnsweredAgain) {
    network->OnProbeResult(false);
    Open();
    Signal<RestorePurchaseClicked>()->Dispatch();
    EXPECT_FALSE(manager->IsModalPresent());
    network->OnProbeResult(true);
    Signal<RestorePurchaseClicked>()->Dispatch();
    EXPECT_EQ(billing->restores, 0);
}

TEST_F(Hud, OnAndroidTheFirstFrameRestoresUntilARestoreSucceeded) {
    // Set before Open(), since the automatic restore is decided in the HUD's first frame.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    network->OnProbeResult(true);
    Open();
    EXPECT_EQ(billing->restores, 1);
    EXPECT_FALSE(manager->IsModalPresent()) << "no notice for the automatic restore";
    billing->restored->Dispatch(true);
    EXPECT_EQ(ZRPreferences::GetValue(UIMap::PurchasesRestoredKey, 0), 1);
    // Destroys the first HUD and runs a frame so that it is gone, then opens a second over the
    // same models and preferences. The stored 1 keeps the restore count at 1.
    engine::Destroy(&hud->sceneObject());
    Frame();
    Open();
    EXPECT_EQ(billing->restores, 1);
}

TEST_F(Hud, DuringTheCheckNextDoorTutorialOnlyTheTutorialLayerAndNoArrowShow) {
    Start();
    // With these two steps marked as shown, the check-next-door tutorial is the one that is due
    // when the HUD opens.
    mapState->SetTutorialGoToCorridorShown();
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    for (int i = 0; i < root->transform().childCount(); ++i) {
        auto& child = root->transform().GetChild(i)->sceneObject();
        EXPECT_EQ(child.activeSelf(), child.name() == "TutorialMap") << child.name();
    }
    // The arrows are checked again after this signal, which shows them when no tutorial is due, as
    // the next test expects.
    Signal<LastAdditiveSceneLoaded>()->Dispatch();
    EXPECT_FALSE(left->sceneObject().activeSelf());
    EXPECT_FALSE(right->sceneObject().activeSelf());
}

TEST_F(Hud, TheArrowsFollowTheCorridorAndTheirClicksGoBackToIt) {
    Start();
    // Without the go-to-corridor step marked as well, no corridor tutorial is due and the arrows
    // may appear.
    mapState->SetTutorialClickOnFirstDoorInCorridorShown();
    Open();
    Signal<LastAdditiveSceneLoaded>()->Dispatch();
    EXPECT_TRUE(left->sceneObject().activeSelf()) << "no corridor tutorial is due";
    // The first argument is visibility, the second whether the arrow can be clicked: (false, true)
    // hides the left one, (true, false) shows the right one but disables it.
    Signal<LeftCorridorArrowButtonChanged>()->Dispatch(false, true);
    Signal<RightCorridorArrowButtonChanged>()->Dispatch(true, false);
    EXPECT_FALSE(left->sceneObject().activeSelf());
    EXPECT_TRUE(right->sceneObject().activeSelf());
    EXPECT_FALSE(right->interactable);
    int clicks = 0;
    Signal<RightCorridorArrowButtonClick>()->AddListener([&] { ++clicks; });
    // Calls the handler directly, bypassing the disabled button, to check only that a click is
    // passed on as a signal.
    hud->OnClickHandlerRightCorridorArrow();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Zintar::testing
