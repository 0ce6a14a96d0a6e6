#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "TableFixture.h"
#include "data/texts/TextConfigModel.h"
#include "economy/signals/StoreSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "gameplay/signals/LevelSignals.h"
#include "kernel/bindings/BinderExtensions.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/tasks/RoutineRunner.h"
#include "levelflow/signals/LevelPopupSignals.h"
#include "map/signals/MapSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "popups/signals/RewardPopupSignals.h"
#include "presentation/settings/SettingsStateModel.h"
#include "server/signals/SyncSignals.h"
#include "vexa/signals/PublishingSignals.h"

namespace Zintar::BindingTablesTesting {
namespace {

using BindingTables = TableFixture;

void CheckRows(TableFixture& f, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        if (!row.check) continue;
        SCOPED_TRACE(row.id);
        row.check(f);
    }
}

TEST_F(BindingTables, EveryBoundRowOfTheMainTableHasItsKeysAndOptions) {
    BuildBoth();
    CheckRows(*this, MainRows());
}

TEST_F(BindingTables, EveryBoundRowOfTheGameTableHasItsKeysAndOptions) {
    BuildBoth();
    CheckRows(*this, GameRows());
}

// The binders hold exactly the bound rows: a row bound in code but missing
// from the row lists (or listed but not bound) changes a count.
TEST_F(BindingTables, TheBindersHoldExactlyTheBoundRows) {
    BuildBoth();
    std::vector<const Row*> rows;
    for (const auto* table : {&MainRows(), &GameRows()}) {
        for (const Row& row : *table) {
            if (row.check) rows.push_back(&row);
        }
    }
    std::map<Home, std::set<std::type_index>> expected;
    for (const Row* row : rows) {
        if (row->isBinding) expected[row->home].insert(row->key);
    }
    // A signal that gets commands but has no injection binding its context
    // sees becomes a singleton of that context.
    for (const Row* row : rows) {
        if (row->isBinding) continue;
        const bool seen =
            expected[row->home].count(row->key) != 0 || expected[Home::Shared].count(row->key) != 0;
        if (!seen) expected[row->home].insert(row->key);
    }
    EXPECT_EQ(main().OwnBinder().Count(), expected[Home::MainOwn].size());
    EXPECT_EQ(game().OwnBinder().Count(), expected[Home::GameOwn].size());
    EXPECT_EQ(shared().Count(), expected[Home::Shared].size());
}

// The runner puts its behaviour on the IoC root's object, and routines of
// objects that are not components run there frame by frame.
TEST_F(BindingTables, TheRoutineRunnerRunsRoutinesOnTheRootsObject) {
    BuildBoth();
    auto runner = game().GetInstance<IRoutineRunner>();
    EXPECT_EQ(runner, main().GetInstance<IRoutineRunner>());
    EXPECT_NE(kernelObject()->GetComponent<RoutineRunnerBehaviour>(), nullptr);
    int steps = 0;
    runner->StartRoutine([](int& count) -> engine::Routine {
        ++count;
        co_yield nullptr;
        ++count;
    }(steps));
    for (int i = 0; i < 3; ++i) engine::Engine::Instance().Tick(1.0f / 60.0f);
    EXPECT_EQ(steps, 2);
}

// The player's rows resolve with everything they inject, one model for both
// contexts; a currency change runs its commands, whose injection the table
// provides (the table's database keeps nothing, so saves answer false).
TEST_F(BindingTables, ThePlayersRowsResolveAndACurrencyChangeRunsItsCommands) {
    BuildBoth();
    auto currency = game().GetInstance<CurrencyStateModel>();
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency, main().GetInstance<CurrencyStateModel>());
    EXPECT_TRUE(game().GetInstance<InventoryStateModel>()->itemConfigModel);
    EXPECT_TRUE(game().GetInstance<ProgressStateModel>()->rankConfigModel);

    int updates = 0;
    game().GetInstance<UpdateCurrencySignal>()->AddListener([&updates](const auto&) { ++updates; });
    engine::LogCapture log;
    EXPECT_NO_THROW(currency->IncreaseCurrency(Currency::Tests, 1));
    EXPECT_NO_THROW(currency->DecreaseCurrency(Currency::Tests, 1));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Tests), 0);
}

// The texts ask the settings row for the language; both keys reach one row,
// so a language chosen in the settings is the one the texts read.
TEST_F(BindingTables, TheTextsReadTheLanguageOfTheOneSettingsRow) {
    BuildBoth();
    auto settings = main().GetInstance<SettingsStateModel>();
    auto language = game().GetInstance<ILanguageSource>();
    EXPECT_EQ(language.get(), static_cast<ILanguageSource*>(settings.get()));
    auto texts = game().GetInstance<TextConfigModel>();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->settings.get(), language.get());
}

TEST_F(BindingTables, TheLifeCycleGroupAnnouncesTheStartUpSequence) {
    engine::LogCapture log;
    BuildMain();
    EXPECT_TRUE(
        log.Contains("+++ BindLifeCycle StartSignal to LoadBindingsCommand to SetupVexaCommand to "
                     "InitCommand to StartCommand"));
}

TEST_F(BindingTables, EachContextHasItsOwnStartAndDestroySignals) {
    BuildBoth();
    EXPECT_NE(main().GetInstance<StartSignal>(), game().GetInstance<StartSignal>());
    EXPECT_NE(main().GetInstance<OnDestroySignal>(), game().GetInstance<OnDestroySignal>());
    // The start-up sequence is attached to the main context's own instance.
    EXPECT_EQ(mainCommands().GetBinding<StartSignal>()->signal(),
              std::static_pointer_cast<ioc::SignalBase>(main().GetInstance<StartSignal>()));
    EXPECT_FALSE(gameCommands().HasBinding<StartSignal>());
}

TEST_F(BindingTables, TheGameContextsLocalRowsAreNotSeenThroughTheMainContext) {
    BuildBoth();
    EXPECT_FALSE(main().HasBinding<GoToMap>());
    EXPECT_FALSE(main().HasBinding<ObjectiveSlideInFinished>());
    EXPECT_FALSE(main().HasBinding<EndScreenAnimationInFinished>());
    EXPECT_FALSE(main().HasBinding<EndScreenAnimationOutFinished>());
    EXPECT_FALSE(main().HasBinding<BigCountdownModalStarted>());
    EXPECT_FALSE(main().HasBinding<PausePanelModalStarted>());
    EXPECT_FALSE(main().HasBinding<PausePanelAnimationInFinished>());
    EXPECT_FALSE(main().HasBinding<PausePanelAnimationOutFinished>());
    EXPECT_FALSE(main().HasBinding<GatePanelModalStarted>());
    EXPECT_FALSE(main().HasBinding<GatePanelAnimationInFinished>());
    EXPECT_FALSE(main().HasBinding<GatePanelAnimationOutFinished>());
    EXPECT_FALSE(main().HasBinding<GateUnlockWithCurrencySignal>());
    EXPECT_TRUE(game().HasBinding<GoToMap>());
    // The new-game offer is the main context's alone.
    EXPECT_TRUE(main().HasBinding<ConnectionAllowUserToStartNewGameSignal>());
    EXPECT_FALSE(game().HasBinding<ConnectionAllowUserToStartNewGameSignal>());
}

// Stands in for the main context's handler command of the ad result.
struct ResultHandler final : ioc::Command {
    static inline int runs = 0;
    void Execute() override { ++runs; }
};

// The main context's command binding keeps the instance it attached to; the
// game context replaces the shared binding, so every later request gets a
// second instance and the main context's command never runs again.
TEST_F(BindingTables, TheGameContextReplacesTheSharedRewardedAdResultSignal) {
    BuildMain();
    ResultHandler::runs = 0;
    mainCommands().Bind<RewardedAdResultSignal>().To<ResultHandler>();
    auto first = main().GetInstance<RewardedAdResultSignal>();
    first->Dispatch(true, nullptr);
    EXPECT_EQ(ResultHandler::runs, 1);

    BuildGame();
    auto throughMain = main().GetInstance<RewardedAdResultSignal>();
    auto throughGame = game().GetInstance<RewardedAdResultSignal>();
    EXPECT_EQ(throughMain, throughGame);
    EXPECT_NE(throughMain, first);
    EXPECT_TRUE(shared().Has<RewardedAdResultSignal>());
    EXPECT_FALSE(game().OwnBinder().Has<RewardedAdResultSignal>());

    int heard = 0;
    throughGame->AddListener(
        [&](bool watched, const std::shared_ptr<GameElementData>&) { heard += watched ? 1 : 0; });
    throughMain->Dispatch(true, nullptr);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ResultHandler::runs, 1);
}

TEST_F(BindingTables, SignalsOfBothContextsAreTheSameInstances) {
    BuildBoth();
    int heard = 0;
    game().GetInstance<LevelWon>()->AddListener([&](bool massive) { heard += massive ? 1 : 0; });
    main().GetInstance<LevelWon>()->Dispatch(true);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(main().GetInstance<PurchasedIAPSignal>(), game().GetInstance<PurchasedIAPSignal>());
}

TEST_F(BindingTables, AMissingKernelValueIsLoggedAndItsKeyLeftUnbound) {
    values_.taskFactory.reset();
    values_.gameDB.reset();
    engine::LogCapture log;
    BuildMain();
    EXPECT_FALSE(main().HasBinding<ITaskFactory>());
    EXPECT_FALSE(main().HasBinding<IGameDB>());
    EXPECT_TRUE(main().HasBinding<IRoutineFactory>());
    EXPECT_TRUE(
        log.Contains(engine::LogChannel::Error,
                     "MainContext - the kernel has no task factory to bind; requests for it will fail"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "MainContext - the kernel has no game database (database-initializer module) to "
                             "bind; requests for it will fail"));
    EXPECT_THROW(main().GetInstance<ITaskFactory>(), ioc::InjectionError);
}

TEST_F(BindingTables, EachTableRunsOncePerContext) {
    BuildBoth();
    EXPECT_THROW(MainContextTable(mainContext(), values_).StartIoc(), ioc::BindingError);
}

struct IWired {
    virtual ~IWired() = default;
};
struct Wired final : IWired {};

TEST(BinderExtensions, WireBindsTheClassAsASingletonAndTheInterfaceToNewObjectsSharedAcrossContexts) {
    ioc::Context::ResetForTests();
    {
        ioc::Context main;
        main.injectionBinder().Bind<IWired>().To<Wired>().ToSingleton().CrossContext();
        BinderExtensions::Wire<IWired, Wired>(main.injectionBinder());
        auto byInterface = main.injectionBinder().FindBinding(typeid(IWired));
        ASSERT_TRUE(byInterface);
        EXPECT_TRUE(byInterface->IsCrossContext());
        EXPECT_FALSE(byInterface->IsSingleton());
        EXPECT_NE(main.injectionBinder().GetInstance<IWired>(), main.injectionBinder().GetInstance<IWired>());
        EXPECT_EQ(main.injectionBinder().GetInstance<Wired>(), main.injectionBinder().GetInstance<Wired>());
        EXPECT_FALSE(main.injectionBinder().OwnBinder().Has<IWired>());
    }
    ioc::Context::ResetForTests();
}

}  // namespace
}  // namespace Zintar::BindingTablesTesting
