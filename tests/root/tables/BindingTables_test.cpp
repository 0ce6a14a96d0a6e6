#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "TableFixture.h"

#include <algorithm>
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "analytics/reports/WelkAnalyticsProvider.h"
#include "analytics/service/AnalyticsService.h"
#include "data/texts/TextConfigModel.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "contracts/gameplay/LevelSignals.h"
#include "root/tables/BinderExtensions.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "core/tasks/RoutineRunner.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/map/MapSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "presentation/settings/SettingsStateModel.h"
#include "contracts/server/SyncSignals.h"
#include "presentation/savegame/SaveGameChecker.h"
#include "levelflow/loader/LevelLoaderReloadTargets.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "contracts/social/NullSocialProvider.h"
#include "social/achievements/AchievementManager.h"
#include "social/events/EventSystemService.h"
#include "social/requests/RequestsManager.h"
#include "contracts/vexa/PublishingSignals.h"
#include "popups/rateus/RateUsService.h"
#include "popups/rateus/RateUsStateModel.h"

namespace Zintar::BindingTablesTesting {
namespace {

using BindingTables = TableFixture;

TEST_F(BindingTables, EveryRowOfBothTablesHasItsKeysAndOptions) {
    BuildBoth();
    ASSERT_FALSE(mainRows().empty());
    ASSERT_FALSE(gameRows().empty());
    for (const RowRecord& row : AllRows(mainRows(), gameRows())) CheckRow(*this, row);
}

// Ids name the context, the group and the key, once each; the groups run in
// their fixed order, so every group's rows stand together.
TEST_F(BindingTables, RowIdsAreUniqueAndEachGroupsRowsStandTogether) {
    BuildBoth();
    std::set<std::string> ids;
    std::vector<std::string> groups;
    for (const RowRecord& row : AllRows(mainRows(), gameRows())) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id << " is written twice";
        const auto second = row.id.find('.', row.id.find('.') + 1);
        ASSERT_NE(second, std::string::npos) << row.id;
        const std::string group = row.id.substr(0, second);
        if (groups.empty() || groups.back() != group) {
            EXPECT_EQ(std::count(groups.begin(), groups.end(), group), 0) << group << " is split";
            groups.push_back(group);
        }
    }
    EXPECT_EQ(groups.front(), "main.BindLifeCycle");
    EXPECT_EQ(groups.back(), "game.StartIoc");
}

// The binders hold exactly the written rows: a binding made outside the rows
// functions (or a row the binders lost) changes a count.
TEST_F(BindingTables, TheBindersHoldExactlyTheWrittenRows) {
    BuildBoth();
    const std::vector<RowRecord> rows = AllRows(mainRows(), gameRows());
    std::map<RowHome, std::set<std::type_index>> expected;
    for (const RowRecord& row : rows) {
        if (row.kind != RowKind::Commands && row.kind != RowKind::NotYet) {
            for (const auto& key : row.keys) expected[row.home].insert(key);
        }
    }
    // A signal that gets commands but has no injection binding its context
    // sees becomes a singleton of that context.
    for (const RowRecord& row : rows) {
        if (row.kind != RowKind::Commands) continue;
        const std::type_index key = row.keys.front();
        if (expected[row.home].count(key) == 0 && expected[RowHome::Shared].count(key) == 0) {
            expected[row.home].insert(key);
        }
    }
    auto distinct = [](const std::set<std::type_index>& keys, ioc::Binder& binder) {
        std::set<const ioc::Binding*> bindings;
        for (const auto& key : keys) bindings.insert(binder.Find(key).get());
        return bindings.size();
    };
    EXPECT_EQ(main().OwnBinder().Count(), distinct(expected[RowHome::MainOwn], main().OwnBinder()));
    EXPECT_EQ(game().OwnBinder().Count(), distinct(expected[RowHome::GameOwn], game().OwnBinder()));
    EXPECT_EQ(shared().Count(), distinct(expected[RowHome::Shared], shared()));
}

// A row still waiting for its type binds nothing; by now every row names its type.
TEST_F(BindingTables, TheWaitingRowsBindNothing) {
    BuildBoth();
    std::vector<std::string> waiting;
    for (const RowRecord& row : AllRows(mainRows(), gameRows())) {
        if (row.kind != RowKind::NotYet) continue;
        waiting.push_back(row.id);
        EXPECT_TRUE(row.keys.empty()) << row.id;
    }
    EXPECT_EQ(waiting, std::vector<std::string>{});
}

// Value rows hand out the very objects the kernel gave, through both contexts.
TEST_F(BindingTables, ValueRowsHandOutTheKernelsObjects) {
    BuildBoth();
    auto same = [this](auto expected, auto throughMain, auto throughGame) {
        EXPECT_EQ(throughMain, expected);
        EXPECT_EQ(throughGame, expected);
    };
    same(values().routineFactory, main().GetInstance<IRoutineFactory>(), game().GetInstance<IRoutineFactory>());
    same(values().taskFactory, main().GetInstance<ITaskFactory>(), game().GetInstance<ITaskFactory>());
    same(values().modalityManager, main().GetInstance<IModalityManager>(), game().GetInstance<IModalityManager>());
    same(values().sceneManager, main().GetInstance<SceneManager::ISceneManager>(),
         game().GetInstance<SceneManager::ISceneManager>());
    same(values().assetManager, main().GetInstance<AssetManagement::IAssetManager>(),
         game().GetInstance<AssetManagement::IAssetManager>());
    same(values().generalDialog, main().GetInstance<IGeneralDialogService>(),
         game().GetInstance<IGeneralDialogService>());
    same(values().gameDB, main().GetInstance<IGameDB>(), game().GetInstance<IGameDB>());
    same(values().objectPool, main().GetInstance<ObjectPool>(), game().GetInstance<ObjectPool>());
    same(mainContext().injector(), main().GetInstance<ioc::IInjector>(), game().GetInstance<ioc::IInjector>());
    same(engine::Logger::Default(), main().GetInstance<engine::ILogger>(), game().GetInstance<engine::ILogger>());
    // The IoC root's scene object, bound so the routine runner can put its behaviour there.
    auto view = game().GetInstance<ContextViewObject>();
    EXPECT_EQ(view, main().GetInstance<ContextViewObject>());
    EXPECT_EQ(view->object.Get(), kernelObject());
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

// The save-game checker reloads through the level loader, not the stand-in.
TEST_F(BindingTables, TheSaveGameReloadPeerIsTheLevelLoaders) {
    BuildBoth();
    auto peer = game().GetInstance<IProgressReloadTargets>();
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelLoaderReloadTargets>(peer));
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

// The class row and the game context's interface row are two instances, each
// with its own targets, sharing the one report provider; the catalogue uses the interface's.
TEST_F(BindingTables, TheAnalyticsInterfaceHasItsOwnInstanceApartFromTheClass) {
    BuildMain();
    EXPECT_FALSE(main().HasBinding<IAnalyticsService>());
    BuildGame();
    auto byClass = main().GetInstance<AnalyticsService>();
    auto byInterface = game().GetInstance<IAnalyticsService>();
    ASSERT_TRUE(byClass);
    ASSERT_TRUE(byInterface);
    EXPECT_EQ(main().GetInstance<IAnalyticsService>(), byInterface);
    EXPECT_NE(static_cast<IAnalyticsService*>(byClass.get()), byInterface.get());
    // The catalogue, made on first request, turns the interface instance's targets to DeltaDNA only.
    auto catalogue = game().GetInstance<DeltaDNAEventsService>();
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->analyticsService, byInterface);
    EXPECT_EQ(byInterface->Targets(), AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA);
    EXPECT_EQ(byClass->Targets(), AnalyticsTargets::ANALYTICS_TARGET_FLURRY);
    auto provider = std::dynamic_pointer_cast<WelkAnalyticsProvider>(main().GetInstance<IWelkAnalyticsProvider>());
    ASSERT_TRUE(provider);
    EXPECT_EQ(byClass->welkAnalytics, std::static_pointer_cast<IWelkAnalyticsProvider>(provider));
    EXPECT_EQ(std::dynamic_pointer_cast<AnalyticsService>(byInterface)->welkAnalytics, byClass->welkAnalytics);
    EXPECT_NE(provider->Connection(), nullptr);
}

// One model sync under every face, the clock and the save-game checker's peer
// included; the clock and the sync hold each other without a creation cycle.
TEST_F(BindingTables, TheModelSyncIsOneObjectUnderEveryFace) {
    BuildBoth();
    auto clock = game().GetInstance<ServerTime>();
    ASSERT_TRUE(clock->syncService);
    auto sync = main().GetInstance<ModelSyncService>();
    EXPECT_EQ(clock->syncService, std::static_pointer_cast<ISyncService>(sync));
    EXPECT_EQ(game().GetInstance<ISyncService>(), std::static_pointer_cast<ISyncService>(sync));
    EXPECT_EQ(game().GetInstance<IModelSyncStatus>(), std::static_pointer_cast<IModelSyncStatus>(sync));
    EXPECT_EQ(game().GetInstance<IConfigUploadService>(), std::static_pointer_cast<IConfigUploadService>(sync));
    EXPECT_EQ(game().GetInstance<SaveGameChecker>()->modelSyncService, std::static_pointer_cast<IModelSyncStatus>(sync));
    EXPECT_EQ(sync->State(), ModelSyncService::SyncLoopState::LoggingIn);
    EXPECT_FALSE(sync->FlowRunning());
}

// Rate-us: the game's service replaces the null form in both contexts; its
// player-state row is a main-context model.
TEST_F(BindingTables, RateUsResolvesToTheGamesServiceAndItsStateModel) {
    BuildBoth();
    auto service = game().GetInstance<IRateUsService>();
    ASSERT_TRUE(std::dynamic_pointer_cast<RateUsService>(service));
    EXPECT_EQ(main().GetInstance<IRateUsService>(), service);
    EXPECT_TRUE(main().GetInstance<RateUsStateModel>());
}

// The events and the friend requests resolve with everything they inject, one
// object under each of their faces; the achievements live in the game context,
// whose manager gets its trackers from the injector.
TEST_F(BindingTables, TheEventsRequestsAndAchievementsResolveUnderTheirFaces) {
    BuildBoth();
    // The start-up's binding loader binds the social services; their null forms here.
    main().Bind<ISocialNetworkService>().ToValue(std::make_shared<NullSocialNetworkProvider>()).CrossContext();
    main().Bind<ISocialService>().ToValue(std::make_shared<NullSocialProvider>()).CrossContext();
    auto events = main().GetInstance<EventSystemService>();
    ASSERT_TRUE(events);
    EXPECT_EQ(game().GetInstance<IEventSystemService>().get(), static_cast<IEventSystemService*>(events.get()));
    EXPECT_EQ(game().GetInstance<IEndedEventsCount>().get(), static_cast<IEndedEventsCount*>(events.get()));
    EXPECT_EQ(events->eventStateModel, main().GetInstance<EventStateModel>());
    EXPECT_TRUE(events->NextEvents().empty());
    auto requests = main().GetInstance<RequestStateModel>();
    EXPECT_EQ(game().GetInstance<INewRequestsCount>().get(), static_cast<INewRequestsCount*>(requests.get()));
    EXPECT_EQ(game().GetInstance<RequestsManager>()->requestStateModel, requests);
    auto achievements = game().GetInstance<AchievementManager>();
    ASSERT_TRUE(achievements);
    EXPECT_FALSE(main().HasBinding<AchievementManager>());
    EXPECT_NE(game().GetInstance<AchievementTracker>(), game().GetInstance<AchievementTracker>());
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

// Runs beside the main context's handler command of the ad result, counting its runs.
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
    mainCommands().SafeBind<RewardedAdResultSignal>().To<ResultHandler>();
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
