// The IoC root module: both contexts built inside the kernel's module start,
// main first, and the start signal dispatched once, at the end of that frame.
#include <gtest/gtest.h>

#include "IocFixture.h"
#include <nlohmann/json.hpp>

#include "data/db/NullGameDB.h"
#include "foundation/debug/Debugger.h"
#include "kernel/ioc/IocComponentTypes.h"
#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/ResourceFiles.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

// Checks how the IoC root builds the main and game contexts while the kernel starts, and when the
// start signal goes out. InstallProbes wraps both binding tables so that the fixture's fields
// record the frame, phase and order of the steps; it has to run before the frames in which the
// modules start. Other tests use the finished start-up to look at scene loads, destruction and a
// repeated module start. The remaining ones change the tables or the kernel template first, to see
// where the database comes from or how a missing table is reported.
class IocRootTest : public IocTest {
protected:
    // Wraps the start-up tables with probes on the frame and phase of each step.
    void InstallProbes() {
        MainContextBindings::Install([this](MainContext& context) {
            // The regular bindings come first, because the probe below asks the binder for the
            // start signal they provide.
            StartupBindings::BindMain(context, {.gameDB = [this] { return std::shared_ptr<IGameDB>(db); }});
            mainTableFrame = engine::Engine::Instance().frame();
            // Listening from inside the table means the probe is in place before the first
            // dispatch, so none goes uncounted.
            context.injectionBinder().GetInstance<StartSignal>()->AddListener([this] {
                ++startDispatches;
                startFrame = engine::Engine::Instance().frame();
                startPhase = engine::Engine::Instance().phase();
                // Evaluated during the dispatch, to show that start listeners can already reach
                // the game context.
                gameContextAtStart = Root()->GameRoot() != nullptr && Root()->GameRoot()->gameContext() != nullptr;
            });
        });
        GameContextBindings::Install([this](GameContext& context) {
            StartupBindings::BindGame(context);
            gameTableFrame = engine::Engine::Instance().frame();
            mainWasFirst = ioc::Context::FirstContext() == Root()->MainContext();
            // A snapshot of the dispatch count while the game table runs: 0 means the signal has
            // not fired yet, and the initial -1 means the table was never run.
            startBeforeGameTable = startDispatches;
            // A shared binding of the main context is visible from the game context already.
            sharedModel = context.injectionBinder().GetInstance<GameStateModel>();
        });
    }

    // Frames start at -1 to mark a step that was not seen.
    std::int64_t mainTableFrame = -1;
    std::int64_t gameTableFrame = -1;
    std::int64_t startFrame = -1;
    engine::FramePhase startPhase = engine::FramePhase::Idle;
    int startDispatches = 0;
    int startBeforeGameTable = -1;
    bool mainWasFirst = false;
    bool gameContextAtStart = false;
    std::shared_ptr<GameStateModel> sharedModel;
};

TEST_F(IocRootTest, TheStartSignalFiresOnceAtTheEndOfTheFrameInWhichTheModulesStarted) {
    InstallProbes();
    engine::LogCapture log;
    StartKernel();
    ASSERT_TRUE(FramesUntil([&] { return startDispatches > 0; }));

    // The assertion above already proves that the main table ran, so this cannot pass by comparing
    // two untouched values of -1.
    EXPECT_EQ(gameTableFrame, mainTableFrame);
    // If the main table ran in frame 3, the game table and the dispatch must also report 3, with
    // the phase below placing the dispatch at the end of it.
    EXPECT_EQ(startFrame, mainTableFrame);
    EXPECT_EQ(startPhase, engine::FramePhase::EndOfFrame);
    EXPECT_EQ(startBeforeGameTable, 0) << "dispatched inside the module start";
    EXPECT_TRUE(mainWasFirst);
    EXPECT_TRUE(gameContextAtStart);
    EXPECT_EQ(sharedModel, MainBinder().GetInstance<GameStateModel>());

    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(startDispatches, 1);
    // A second dispatch reaches the probe but runs no start-up command again.
    MainBinder().GetInstance<StartSignal>()->Dispatch();
    EXPECT_EQ(startDispatches, 2);
    EXPECT_EQ(log.Count("+++ InitCommand Execute start"), 1u);
}

TEST_F(IocRootTest, ItsInitializerEndsAtOnceAndItBelongsToStageOne) {
    StartKernel();
    IocRoot* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Stage(), 1);
    EXPECT_EQ(root->GetInitializer(kernel->ModuleContainer())->Handle(), TaskEnding::Done);
    // No frame has been stepped, so the contexts do not exist although the initializer above is
    // done. Its result therefore says nothing about whether they have been built.
    EXPECT_EQ(root->MainContext(), nullptr);
    EXPECT_EQ(root->context(), nullptr);
    EXPECT_EQ(root->GameRoot(), nullptr);
}

TEST_F(IocRootTest, TheGameRootSurvivesSceneLoadsUnderTheKernel) {
    RunStartUp();
    engine::SceneManager::AddScene("Other", [] { engine::SceneObject::Create("Floor"); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
    Frame();
    Frame();

    GameRoot* gameRoot = Root()->GameRoot();
    ASSERT_NE(gameRoot, nullptr);
    EXPECT_EQ(gameRoot->name(), "GameRoot");
    // Sitting under the kernel's object ties the game root to the kernel's life instead of that of
    // the loaded scene.
    EXPECT_EQ(gameRoot->transform().parent(), &kernel->transform());
    EXPECT_NE(gameRoot->gameContext(), nullptr);
    EXPECT_EQ(Root()->context(), Root()->MainContext());
}

TEST_F(IocRootTest, EachHolderDispatchesItsOwnContextsDestroySignal) {
    RunStartUp();
    int mainDestroyed = 0;
    int gameDestroyed = 0;
    MainBinder().GetInstance<OnDestroySignal>()->AddListener([&] { ++mainDestroyed; });
    // Both listeners are added up front, since GameBinder() goes through the game root and cannot
    // be used once that is destroyed.
    GameBinder().GetInstance<OnDestroySignal>()->AddListener([&] { ++gameDestroyed; });

    engine::Destroy(&Root()->GameRoot()->sceneObject());
    Frame();
    EXPECT_EQ(gameDestroyed, 1);
    EXPECT_EQ(mainDestroyed, 0);
    EXPECT_EQ(Root()->GameRoot(), nullptr);

    // Removes just the root component, not the kernel object it sits on.
    engine::Destroy(Root());
    Frame();
    EXPECT_EQ(mainDestroyed, 1);
    // Still 1: the end of the main context must not dispatch the game context's signal a second
    // time.
    EXPECT_EQ(gameDestroyed, 1);
}

TEST_F(IocRootTest, TheContextsAreBuiltOnlyOnce) {
    RunStartUp();
    ioc::Context* main = Root()->MainContext();
    EXPECT_THROW(Root()->StartModule(), AssertionFailedException);
    // The refused second start must leave the existing context in place, as views and bindings
    // refer to it.
    EXPECT_EQ(Root()->MainContext(), main);
}

TEST_F(IocRootTest, WithoutAnInstalledTableTheModuleStartFailsLoudly) {
    // Takes away the tables that the base SetUp has just installed.
    ContextBindings::ResetForTests();
    engine::LogCapture log;
    StartKernel();
    // A fixed number of frames, because the start-up is not expected to complete and there is no
    // finish to wait for.
    for (int i = 0; i < 30; ++i) Frame();

    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no binding table is installed"));
    EXPECT_EQ(Root()->MainContext(), nullptr);
    EXPECT_FALSE(kernel->IocServicesInitDone());
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

TEST_F(IocRootTest, WithoutAGivenDatabaseTheMainContextServesTheKernelModulesOne) {
    // Replaces the table from SetUp, which would supply the fixture's own database and hide the
    // module's.
    StartupBindings::Install();
    engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
        root.AddComponent<ObjectPool>();
        // This stage is lower than the IoC root's stage 1; the main context relies on this module
        // for its database.
        root.AddComponent<GameDbInitializer>()->loadingStage = -1;
        root.AddComponent<IocRoot>();
        root.AddComponent<GameApplication>();
    });
    RunStartUp();
    auto initializer = kernel->ModuleContainer().Get<GameDbInitializer>();
    ASSERT_NE(initializer, nullptr);
    ASSERT_NE(initializer->GameDB(), nullptr);
    // Compares pointers, so opening a second database over the same data would not pass.
    EXPECT_EQ(MainBinder().GetInstance<IGameDB>(), std::static_pointer_cast<IGameDB>(initializer->GameDB()));
}

TEST_F(IocRootTest, WithoutAnyDatabaseTheStartUpRunsOnAnEmptyOneAndSaysSo) {
    // SetUp's template has no database module, so with no database given here either, neither
    // source can supply one.
    StartupBindings::Install();
    engine::LogCapture log;
    RunStartUp();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "there is no game database"));
    // The cast gives null for any other kind of database, so this checks the type that was bound
    // and not merely that something was.
    EXPECT_NE(std::dynamic_pointer_cast<NullGameDB>(MainBinder().GetInstance<IGameDB>()), nullptr);
}

TEST(IocComponentTypesTest, TemplateDescriptionsCanNameTheRoot) {
    // This test has no fixture and ResetIocStatics does not call this reset, so the component
    // registry is cleared at both ends.
    engine::ComponentTypes::ResetForTests();
    RegisterIocComponentTypes();
    auto made = engine::ComponentTypes::Create(
        "IocRoot", engine::ComponentSettings("IocRoot", nlohmann::json{{"autoRegisterWithContext", true}}));
    auto* root = dynamic_cast<IocRoot*>(made.get());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->autoRegisterWithContext);
    // Left out of the settings above, so it must keep its default while the named field changes.
    EXPECT_FALSE(root->requiresContext);
    engine::ComponentTypes::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
