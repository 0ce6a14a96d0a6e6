// The game's start-up over stepped frames with the full tables installed:
// the kernel builds both contexts from them, and the start-up sequence runs
// once on the main context's StartSignal to the kernel's init-done.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/gameplay/LevelSignals.h"
#include "root/tables/StartupBindings.h"
#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/native/NativeSdkDriver.h"
#include "contracts/vexa/IVexaCoreInitializer.h"
#include "vexa/core/VexaMgr.h"
#include "contracts/vexa/IBillingService.h"
#include "platform/store/Purchasing.h"
#include "vexa/billing/EngineIAPProvider.h"
#include "vexa/startup/VexaCoreInitializer.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/PlayerPrefs.h"
#include "contracts/social/SocialSignals.h"
#include "social/facebook/FacebookService.h"
#include "social/games/SocialService.h"
#include "vexa/core/VexaEventSystem.h"
#include "devtools/panel/DebugPanel.h"
#include "devtools/panel/DebugViews.h"
#include "devtools/suites/TestSuites.h"
#include "devtools/testrunner/TestViews.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar::testing {
namespace {

class FullTablesStartUp : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
    }
};

TEST_F(FullTablesStartUp, TheStartUpRunsOnceToInitDoneWithTheKernelsServicesBound) {
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(kernel->IocServicesInitDone());
    EXPECT_EQ(log.Count("+++ InitCommand Execute start"), 1u);
    EXPECT_EQ(log.Count("StartCommand: Execute"), 1u);

    // The kernel's own objects, read when the main context was built.
    EXPECT_EQ(MainBinder().GetInstance<IRoutineFactory>().get(), &kernel->RoutineFactory());
    EXPECT_EQ(GameBinder().GetInstance<ITaskFactory>().get(), &kernel->TaskFactory());
    EXPECT_EQ(MainBinder().GetInstance<ObjectPool>().get(), kernel->GetComponent<ObjectPool>());
    EXPECT_EQ(MainBinder().GetInstance<IGameDB>(), db);
    EXPECT_EQ(MainBinder().GetInstance<LevelWon>(), GameBinder().GetInstance<LevelWon>());
    EXPECT_TRUE(MainBinder().GetInstance<GameStateModel>()->GameStarted());

    // The start-up's command binding is gone after its one run.
    MainBinder().GetInstance<StartSignal>()->Dispatch();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(log.Count("+++ InitCommand Execute start"), 1u);
    EXPECT_EQ(log.Count("StartCommand: Execute"), 1u);
}

// The shipped "Bindings" row binds the SDK's initialiser: the start-up sets
// the SDK up on the editor variant, whose ready report comes at once.
TEST_F(FullTablesStartUp, TheStartUpSetsTheSdkUpOnTheEditorVariant) {
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(kernel->IocServicesInitDone());
    EXPECT_NE(std::dynamic_pointer_cast<VexaCoreInitializer>(MainBinder().GetInstance<IVexaCoreInitializer>()), nullptr);
    auto* mgr = Plugins::Vexa::VexaMgr::Existing();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(mgr->NativeVexaStarted());
    EXPECT_TRUE(log.Contains("SetupVexaCommand: Vexa SDK ready"));
    EXPECT_TRUE(log.Contains("VexaCoreInitializer - the Vexa SDK is ready, attempting the session start"));
}

// The shipped "Bindings" row binds the social services: the games service over the
// SDK's social service (started when social features are allowed, its first
// sign-in result turned into a signal) and the Facebook service.
TEST_F(FullTablesStartUp, TheShippedBindingsNameTheSocialServicesAndTheGamesServiceStarts) {
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    engine::LogCapture log;
    RunStartUp();
    ASSERT_TRUE(kernel->IocServicesInitDone());
    auto games = MainBinder().GetInstance<ISocialService>();
    EXPECT_NE(std::dynamic_pointer_cast<SocialService>(games), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FacebookService>(MainBinder().GetInstance<ISocialNetworkService>()), nullptr);
    EXPECT_TRUE(log.Contains("SocialService::Init"));
    std::vector<bool> results;
    MainBinder().GetInstance<SocialServiceAuthenticateSignal>()->AddListener(
        [&](bool ok, const std::string&) { results.push_back(ok); });
    Plugins::Vexa::VexaEventSystem::Instance()->NotifyOnSocialAuthenticate(false);
    Plugins::Vexa::VexaEventSystem::Instance()->NotifyOnSocialAuthenticate(true);
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

// The shipped "Bindings" row binds the SDK billing: on the editor variant the
// start-up initialises it against the simulated store, and a purchase ends in
// the game: granted by the purchase command, then confirmed to the store.
TEST_F(FullTablesStartUp, APurchaseCompletesThroughTheSimulatedStoreAndIsConfirmedAfterItsGrant) {
    auto store = std::make_shared<store::ScriptedStore>();
    store->Describe("com.zintar.game.gems50", {"$0.99", "Gems", "A bag of 50 gems", "USD", 0.99});
    store::Purchasing::UseStore(store);
    std::ofstream(engine::StreamingAssets::Path() / "vexa.json", std::ios::binary)
        << R"({"billing": {"iaps": [{"type": "consumable", "iapId": "com.zintar.game.gems50", "id": "Gems"}]}})";
    engine::LogCapture log;
    RunStartUp();
    for (int i = 0; i < 3; ++i) Frame();
    auto billing = MainBinder().GetInstance<IBillingService>();
    ASSERT_NE(std::dynamic_pointer_cast<EngineIAPProvider>(billing), nullptr);
    EXPECT_EQ(billing->GetLocalizedPriceString("com.zintar.game.gems50"), "$0.99");

    billing->PurchaseItem("com.zintar.game.gems50");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(store->FinishedTransactions(), (std::vector<std::string>{"txn-1"}));
    EXPECT_TRUE(store->UnconfirmedTransactions().empty());
    store::Purchasing::UseStore(nullptr);
}

// The same start-up on the Android path, against the bridge stand-in: the
// native start gets the shipped configuration; a start that fails is
// reported as such and the start-up goes on without the SDK.
TEST_F(FullTablesStartUp, TheStartUpRunsTheAndroidPathThroughTheBridge) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const std::string config = R"({"global": {"debug": "no"}, "splash": {"enabled": "no"}})";
    std::ofstream(engine::StreamingAssets::Path() / "vexa.json", std::ios::binary) << config;
    native::NativeSdkDriver driver;
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(kernel->IocServicesInitDone());
    auto start = native::JavaRuntime::Instance().CallsTo("engineStart");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].args[0].AsString(), config);
    EXPECT_EQ(driver.RegisteredTarget(), "VexaEventSystem");
    EXPECT_TRUE(log.Contains("SetupVexaCommand: Vexa SDK ready"));
}

TEST_F(FullTablesStartUp, AFailedNativeStartIsReportedAndTheStartUpGoesOn) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    driver.AnswerEngineStart(false);
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(kernel->IocServicesInitDone());
    EXPECT_FALSE(log.Contains("SetupVexaCommand: Vexa SDK ready"));
    EXPECT_TRUE(log.Contains("Vexa SDK set-up failed: the Vexa SDK did not start"));
}

// The level scene loads its templates after the start-up: their types are known by then.
TEST_F(FullTablesStartUp, TheStartUpRegistersTheComponentTypesOfTheLevelTemplates) {
    RunStartUp();
    for (const char* type : {"Room", "Seat", "Hero", "Patron", "Watcher", "WatcherBeam", "WatcherBeamCone",
                             "WatcherBeamConeAndSpotlight", "PolygonCollider2D", "NavMap2D", "Animator", "Image"})
        EXPECT_TRUE(engine::ComponentTypes::IsRegistered(type)) << type;
}

TEST_F(FullTablesStartUp, ASceneStartKeepsTheCurrentSceneName) {
    RunStartUp();
    MainBinder().GetInstance<StartSceneSignal>()->Dispatch("MainMenu");
    EXPECT_EQ(MainBinder().GetInstance<GameStateModel>()->CurrentSceneName(), "MainMenu");
}

// Without a database of its own the main context hands out the one the
// kernel's database-initializer module prepared.
TEST_F(FullTablesStartUp, TheDatabaseIsTheDatabaseInitializersWhenNoneIsGiven) {
    StartupBindings::Install();
    engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
        root.AddComponent<ObjectPool>();
        root.AddComponent<GameDbInitializer>();
        root.AddComponent<IocRoot>();
        root.AddComponent<GameApplication>();
    });
    RunStartUp();
    auto initializer = kernel->ModuleContainer().Get<GameDbInitializer>();
    ASSERT_NE(initializer, nullptr);
    ASSERT_NE(initializer->GameDB(), nullptr);
    EXPECT_EQ(MainBinder().GetInstance<IGameDB>(), initializer->GameDB());
}

// On a debug set-up the start-up makes the developer tools' canvas; its panel
// joins the main context with its services, and opens suites whose rows the
// tables give.
TEST_F(FullTablesStartUp, ADebugSetUpMakesTheDeveloperCanvasWithItsServicesAndSuites) {
    ASSERT_TRUE(DevTools::Built());
    DevTools::RegisterTemplates();
    WelkSettingsData::Instance().IsDebugEnabled(true);
    RunStartUp();
    engine::SceneObject* canvas = engine::SceneObject::Find("DebugCanvas(Clone)");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isPersistent());
    auto* panel = canvas->GetComponentInChildren<DebugPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->sceneObject().activeSelf()) << "first shown through the corner button";
    canvas->GetComponentInChildren<DebugButton>(true)->ToggleOnClick();
    EXPECT_TRUE(panel->sceneObject().activeSelf());
    EXPECT_NE(panel->serverTime, nullptr);
    EXPECT_NE(panel->networkCheck, nullptr);
    EXPECT_NE(panel->settingsStateModel, nullptr);
    EXPECT_NE(panel->socialSync, nullptr);
    EXPECT_NE(panel->injector, nullptr);
    EXPECT_EQ(panel->serverAddress->text.rfind("Server:", 0), 0u);

    panel->OnTestTeams();
    panel->OnTestRequests();
    std::vector<std::size_t> rows;
    for (auto* view : canvas->GetComponentsInChildren<TestSuiteView>(true)) {
        ASSERT_NE(view->Suite(), nullptr);
        rows.push_back(static_cast<std::size_t>(view->layout->transform().childCount()));
    }
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 2}));
}

}  // namespace
}  // namespace Zintar::testing
