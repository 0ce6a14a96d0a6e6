/*
 * Starts an IoC root on a bare scene object and checks what the installed tables bound in its main
 * and game contexts. Tables and context state are reached through static calls, so the fixture
 * resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/db/NullGameDB.h"
#include "contracts/gameplay/LevelSignals.h"
#include "root/tables/StartupBindings.h"
#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/MainContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"

namespace Zintar {
namespace {

class InstalledTables : public ::testing::Test {
protected:
    void SetUp() override {
        ioc::Context::ResetForTests();
        ContextBindings::ResetForTests();
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        ContextBindings::ResetForTests();
        ioc::Context::ResetForTests();
    }
};

// The IoC root's contexts run the installed tables in their constructors, the
// main context first.
TEST_F(InstalledTables, TheIocRootsContextsRunTheTablesWhenTheModuleStarts) {
    auto database = std::make_shared<NullGameDB>();
    // Must precede StartModule, since the contexts read the tables while being constructed. The
    // lambda returns the same shared pointer on each call, which lets the test compare identity
    // below.
    StartupBindings::Install({.gameDB = [database] { return database; }});
    auto* object = engine::SceneObject::Create("Kernel");
    auto* root = object->AddComponent<IocRoot>();
    // Capture begins before StartModule because the error checked at the end is logged during that
    // call.
    engine::LogCapture log;
    root->StartModule();

    ASSERT_NE(root->MainContext(), nullptr);
    ASSERT_NE(root->GameRoot(), nullptr);
    ioc::InjectionBinder& main = root->MainContext()->injectionBinder();
    ioc::InjectionBinder& game = root->GameRoot()->context()->injectionBinder();
    EXPECT_EQ(main.GetInstance<IGameDB>(), database);
    // Equal pointers show that both contexts resolve one shared signal, so a dispatch from either
    // reaches the same listeners.
    EXPECT_EQ(main.GetInstance<LevelWon>(), game.GetInstance<LevelWon>());
    EXPECT_TRUE(game.OwnBinder().Has<GoToMap>());
    EXPECT_FALSE(main.HasBinding<GoToMap>());
    // Without a kernel its services cannot be bound, and the log says so.
    EXPECT_FALSE(main.HasBinding<IRoutineFactory>());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "MainContext - the kernel has no routine factory"));
}

}  // namespace
}  // namespace Zintar
