// The rows of both binding tables in binding order: each row that is bound
// with the check of its keys and options, and the rows whose types do not
// exist yet (NotYet), which later work binds in this same order.
#include "TableFixture.h"

#include "data/db/IGameDB.h"
#include "data/gamestate/GameStateModel.h"
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/texts/TextConfigModel.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/mysterybox/CollectMysteryBoxCommand.h"
#include "economy/rewardservice/RewardService.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/storeviews/Store.h"
#include "social/interfaces/SocialStateModel.h"
#include "economy/outfits/OutfitConfigModel.h"
#include "economy/outfits/OutfitService.h"
#include "economy/energy/EnergyStateModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/signals/CurrencySignals.h"
#include "economy/signals/EnergySignals.h"
#include "economy/signals/ItemSignals.h"
#include "economy/signals/ProgressSignals.h"
#include "economy/signals/RewardSignals.h"
#include "economy/signals/StoreSignals.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/ticker/TickerService.h"
#include "foundation/signals/WidgetSignals.h"
#include "gameplay/signals/ActorSignals.h"
#include "gameplay/signals/LevelSignals.h"
#include "gameplay/signals/PowerUpSignals.h"
#include "gameplay/signals/ScoreSignals.h"
#include "gameplay/signals/TutorialSignals.h"
#include "gameplay/signals/WatcherSignals.h"
#include "kernel/app/AppLauncherService.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/tasks/IRoutineFactory.h"
#include "kernel/tasks/ITaskFactory.h"
#include "kernel/tasks/RoutineRunner.h"
#include "levelflow/signals/LevelPopupSignals.h"
#include "levelflow/signals/LoaderSignals.h"
#include "levelflow/signals/MatchSignals.h"
#include "map/signals/CorridorSignals.h"
#include "map/signals/MapSignals.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"
#include "popups/signals/EventPopupSignals.h"
#include "popups/signals/MenuPopupSignals.h"
#include "popups/signals/RewardPopupSignals.h"
#include "popups/signals/ShopSignals.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "presentation/signals/ExampleSignals.h"
#include "presentation/signals/ModalSignals.h"
#include "presentation/signals/SceneSignals.h"
#include "presentation/savegame/NullSyncOverlayPeers.h"
#include "presentation/savegame/SaveGameChecker.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/signals/SoundSignals.h"
#include "presentation/sound/SoundManager.h"
#include "server/interfaces/ConnectionHandler.h"
#include "map/interfaces/MapConfigModel.h"
#include "server/reachability/NetworkCheck.h"
#include "server/signals/NetworkSignals.h"
#include "server/time/ServerTime.h"
#include "server/signals/SyncSignals.h"
#include "social/signals/EventSignals.h"
#include "social/signals/SocialNetworkSignals.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "social/signals/SocialSignals.h"
#include "vexa/config/WelkConfigModel.h"
#include "vexa/signals/BillingSignals.h"
#include "vexa/signals/PublishingSignals.h"

namespace Zintar::BindingTablesTesting {

namespace {

// The IoC root's scene object, bound so the routine runner can put its
// behaviour there; both contexts see the one value.
Row ContextViewRow(std::string id) {
    // The fields go in Row's declared order: id, isBinding, home, key, check. isBinding is true
    // because the row describes an injection binding; the rows made by NotYet and Commands pass
    // false there. The check starts empty and is filled by the next statement. Anything that runs
    // rows must test check before calling it, since calling an empty std::function throws
    // std::bad_function_call, and a NotYet row keeps it empty for good. The id is copied here, not
    // moved, because the lambda below still needs it.
    Row row{id, true, Home::Shared, typeid(ContextViewObject), {}};
    // The id is captured by value because the row ends up in MainRows' static vector and so
    // outlives this call; a reference to the parameter would dangle by the time a test runs the
    // check. The fixture comes in as an argument for a similar reason: the rows are built once,
    // while each test has its own fixture with new contexts and a new kernel object. Both contexts
    // must be built before the check runs, because f.game() dereferences game_, which stays null
    // until BuildGame.
    row.check = [id](TableFixture& f) {
        // This searches the shared binder directly instead of resolving an instance, so the check
        // can look at the binding itself and not only at what it yields. shared() is reached
        // through the main context's CrossContextBinder(), which means a binding kept in one
        // context's own binder is not accepted here, even if that context could resolve the key.
        // The key is the exact static type ContextViewObject; a binding under some other type
        // would not satisfy the row.
        auto binding = f.shared().Find(typeid(ContextViewObject));
        // The assertion has to stop the check at this point, since the next line dereferences
        // binding. In googletest a failed ASSERT returns from the enclosing function, which here
        // is the lambda and not the test that called it, so a caller looping over rows goes on to
        // the next row unless it looks for fatal failures itself. ASSERT also needs a function
        // returning void, so the lambda must not return a value. The id in the message tells which
        // row failed, as many rows share the same check code.
        ASSERT_TRUE(binding) << id;
        // A value binding hands out an object that existed when the table ran, whereas the Shared
        // and Implementation rows expect IsValue() to be false. The Value helper does not fit this
        // key: it compares the resolved pointer with an expected shared_ptr, but what the fixture
        // fills in is contextObject, an engine::Ref to the scene object, with no ContextViewObject
        // pointer to compare against. That is why this row has its own check, which compares the
        // scene object inside the holder.
        EXPECT_TRUE(binding->IsValue()) << id;
        // The game context is asked first because it is the one that has to get the object from
        // elsewhere: the key is listed in MainRows and has no row in GameRows. The result is kept
        // because two different things are checked on it, the identity of the holder and then the
        // scene object the holder refers to.
        auto view = f.game().GetInstance<ContextViewObject>();
        // GetInstance returns a shared pointer, so this compares addresses and not contents. Two
        // separate holders that both refer to the kernel's scene object would pass the last
        // expectation but fail this one, which is what proves that the contexts share one value.
        // Being an EXPECT, a mismatch is recorded and the check still goes on to the scene object,
        // so a single run can report both problems.
        EXPECT_EQ(view, f.main().GetInstance<ContextViewObject>()) << id;
        // This follows the object along its whole path: SetUp creates the scene object named
        // "Kernel", wraps it in a Ref as values_.contextObject, and BuildMain passes those values
        // to MainContextTable, whose binding should lead back to the same raw pointer. The
        // expected pointer is read from the fixture when the check runs, because SetUp creates a
        // new scene object for every test; a pointer captured when the row was built would belong
        // to an earlier test, or to none.
        EXPECT_EQ(view->object.Get(), f.kernelObject()) << id;
    };
    // The row takes its check along by value. In MainRows it becomes an element of a braced
    // initializer list, and a vector copies the elements of such a list, so whatever the lambda
    // captures has to be copyable. A string is fine, but a captured unique_ptr would not compile,
    // since std::function demands a copyable target.
    return row;
}

}  // namespace

// Rows are grouped by the binding step named in the middle of their id, and the helper chosen for
// a row states what is expected of it. Shared means a cross-context singleton of the key's own
// class, Local a singleton that stays in one context, Implementation a key served by a named
// class, Value an object taken from the fixture, and Commands the command list of a signal.
// ConnectionHandler uses Implementation with itself as the key because Shared would demand a
// singleton, while this one is created anew per request. IPopupHandle is new per request too, but
// is looked up in the main context's own binder.
const std::vector<Row>& MainRows() {
    // The vector is built on the first call and kept, and building it touches no context, so it
    // may happen before any fixture exists. Value rows therefore take a lambda, not a pointer: the
    // IRoutineFactory row reads f.values().routineFactory only when its check runs, after SetUp
    // has made that test's kernel. Command options are bit flags. StartSignal has kInSequence |
    // kOnce, 1 | 2 = 3, so both flag tests are nonzero and both properties are expected;
    // FirstSceneLoadedSignal has kOnce = 2, and 2 & 1 is 0, so it must be bound once but not in
    // sequence.
    static const std::vector<Row> rows = {
        // BindLifeCycle
        Shared<InitDoneSignal>("main.BindLifeCycle.InitDoneSignal"),
        Shared<ApplicationPauseSignal>("main.BindLifeCycle.ApplicationPauseSignal"),
        Shared<OnDestroySignal>("main.BindLifeCycle.OnDestroySignal"),
        Shared<StartSceneSignal>("main.BindLifeCycle.StartSceneSignal"),
        Commands<StartSignal>("main.BindLifeCycle.StartSignal commands", Home::MainOwn,
                              {"Zintar::LoadBindingsCommand", "Zintar::SetupVexaCommand",
                               "Zintar::InitCommand", "Zintar::StartCommand"},
                              kInSequence | kOnce),
        Commands<InitDoneSignal>("main.BindLifeCycle.InitDoneSignal commands", Home::MainOwn,
                                 {"Zintar::InitDoneCommand"}, kNoOption),
        Commands<ApplicationPauseSignal>("main.BindLifeCycle.ApplicationPauseSignal commands", Home::MainOwn,
                                         {"Zintar::ApplicationPauseCommand"}, kNoOption),
        Commands<StartSceneSignal>("main.BindLifeCycle.StartSceneSignal commands", Home::MainOwn,
                                   {"Zintar::StartSceneCommand"}, kNoOption),
        // BindSceneManager
        Shared<SceneManagerEvents>("main.BindSceneManager.SceneManagerEvents"),
        Shared<SceneLoadedSignal>("main.BindSceneManager.SceneLoadedSignal"),
        Shared<FirstSceneLoadedSignal>("main.BindSceneManager.FirstSceneLoadedSignal"),
        Shared<GamePausedSignal>("main.BindSceneManager.GamePausedSignal"),
        Shared<GameResumedSignal>("main.BindSceneManager.GameResumedSignal"),
        Shared<GameQuitSignal>("main.BindSceneManager.GameQuitSignal"),
        Shared<FocusLostSignal>("main.BindSceneManager.FocusLostSignal"),
        Shared<FocusGainedSignal>("main.BindSceneManager.FocusGainedSignal"),
        Commands<FirstSceneLoadedSignal>("main.BindSceneManager.FirstSceneLoadedSignal commands",
                                         Home::MainOwn, {"Zintar::FirstSceneLoadedCommand"}, kOnce),
        NotYet("main.BindSceneManager.FirstSceneLoadedSignal commands ShowSessionStartCommand"),
        // BindFramework
        Value<IRoutineFactory>("main.BindFramework.IRoutineFactory",
                               [](TableFixture& f) { return f.values().routineFactory; }),
        Value<ITaskFactory>("main.BindFramework.ITaskFactory",
                            [](TableFixture& f) { return f.values().taskFactory; }),
        Value<IModalityManager>("main.BindFramework.IModalityManager",
                                [](TableFixture& f) { return f.values().modalityManager; }),
        Value<SceneManager::ISceneManager>("main.BindFramework.ISceneManager",
                                           [](TableFixture& f) { return f.values().sceneManager; }),
        Value<AssetManagement::IAssetManager>("main.BindFramework.IAssetManager",
                                              [](TableFixture& f) { return f.values().assetManager; }),
        Value<IGeneralDialogService>("main.BindFramework.IGeneralDialogService",
                                     [](TableFixture& f) { return f.values().generalDialog; }),
        Value<ioc::IInjector>("main.BindFramework.IInjector",
                              [](TableFixture& f) { return f.mainContext().injector(); }),
        Implementation<ConnectionHandler, ConnectionHandler>("main.BindFramework.ConnectionHandler",
                                                             Home::Shared, kNewPerRequest),
        // BindMatch
        Shared<MatchEndSignal>("main.BindMatch.MatchEndSignal"),
        Shared<MatchRestoreSignal>("main.BindMatch.MatchRestoreSignal"),
        Shared<MatchStartSignal>("main.BindMatch.MatchStartSignal"),
        NotYet("main.BindMatch.MatchStateModel"),
        // BindSocialService
        Shared<SocialServiceAuthenticateSignal>("main.BindSocialService.SocialServiceAuthenticateSignal"),
        NotYet("main.BindSocialService.SocialServiceEvents"),
        Shared<SocialSyncStartedSignal>("main.BindSocialService.SocialSyncStartedSignal"),
        Shared<SocialSyncCompletedSignal>("main.BindSocialService.SocialSyncCompletedSignal"),
        Shared<RequestShowAchievementsSignal>("main.BindSocialService.RequestShowAchievementsSignal"),
        Shared<RequestShowLeaderboardSignal>("main.BindSocialService.RequestShowLeaderboardSignal"),
        Shared<ReportSocialProgressSignal>("main.BindSocialService.ReportSocialProgressSignal"),
        Shared<RelationshipsScoresUpdateSignal>("main.BindSocialService.RelationshipsScoresUpdateSignal"),
        Shared<RelationshipsUpdateSignal>("main.BindSocialService.RelationshipsUpdateSignal"),
        Shared<RequestReceivedSignal>("main.BindSocialService.RequestReceivedSignal"),
        NotYet("main.BindSocialService.RequestsManager"),
        NotYet("main.BindSocialService.SocialServiceAuthenticateSignal commands"),
        NotYet("main.BindSocialService.RequestShowAchievementsSignal commands"),
        NotYet("main.BindSocialService.RequestShowLeaderboardSignal commands"),
        NotYet("main.BindSocialService.RelationshipsUpdateSignal commands"),
        NotYet("main.BindSocialService.RequestReceivedSignal commands"),
        // BindRewardService
        Shared<RewardConfigModel>("main.BindRewardService.RewardConfigModel"),
        Shared<RewardItemConfigModel>("main.BindRewardService.RewardItemConfigModel"),
        Shared<RewardStateModel>("main.BindRewardService.RewardStateModel"),
        Shared<RewardService>("main.BindRewardService.RewardService"),
        // BindMysteryBox
        Shared<OpenMysteryBoxSignal>("main.BindMysteryBox.OpenMysteryBoxSignal"),
        Shared<MysteryBoxOpenedSignal>("main.BindMysteryBox.MysteryBoxOpenedSignal"),
        Shared<DoubleUpMysteryBoxSignal>("main.BindMysteryBox.DoubleUpMysteryBoxSignal"),
        Commands<OpenMysteryBoxSignal>("main.BindMysteryBox.OpenMysteryBoxSignal commands", Home::MainOwn,
                                       {"Zintar::CollectMysteryBoxCommand"}, kNoOption),
        Commands<DoubleUpMysteryBoxSignal>("main.BindMysteryBox.DoubleUpMysteryBoxSignal commands", Home::MainOwn,
                                           {"Zintar::DoubleUpMysteryBoxCommand"}, kNoOption),
        // BindBillingService
        Shared<BillerInitDoneSignal>("main.BindBillingService.BillerInitDoneSignal"),
        Shared<PurchasedIAPSignal>("main.BindBillingService.PurchasedIAPSignal"),
        Shared<RequestRestoreSignal>("main.BindBillingService.RequestRestoreSignal"),
        Shared<PurchasesRestoredSignal>("main.BindBillingService.PurchasesRestoredSignal"),
        Commands<PurchasedIAPSignal>("main.BindBillingService.PurchasedIAPSignal commands", Home::MainOwn,
                                     {"Zintar::IAPPurchasedCommand"}, kInSequence),
        NotYet("main.BindBillingService.PurchasedIAPSignal commands IAPPurchasedAnalyticsCommand"),
        Commands<RequestRestoreSignal>("main.BindBillingService.RequestRestoreSignal commands", Home::MainOwn,
                                       {"Zintar::RequestRestoreCommand"}, kNoOption),
        Commands<PurchasesRestoredSignal>("main.BindBillingService.PurchasesRestoredSignal commands", Home::MainOwn,
                                          {"Zintar::PurchasesRestoredCommand"}, kNoOption),
        // BindSocialNetworkService
        Shared<SocialNetworkInitSignal>("main.BindSocialNetworkService.SocialNetworkInitSignal"),
        Shared<SocialNetworkLoginCompletedSignal>(
            "main.BindSocialNetworkService.SocialNetworkLoginCompletedSignal"),
        Shared<SocialNetworkPhotoSignal>("main.BindSocialNetworkService.SocialNetworkPhotoSignal"),
        Shared<SocialNetworkAppRequestSignal>("main.BindSocialNetworkService.SocialNetworkAppRequestSignal"),
        Shared<SocialNetworkUserNameReadySignal>(
            "main.BindSocialNetworkService.SocialNetworkUserNameReadySignal"),
        Shared<SocialNetworkServerVerificationCompleteSignal>(
            "main.BindSocialNetworkService.SocialNetworkServerVerificationCompleteSignal"),
        Shared<SocialImageReadySignal>("main.BindSocialNetworkService.SocialImageReadySignal"),
        Shared<SocialProgressUpdatedSignal>("main.BindSocialNetworkService.SocialProgressUpdatedSignal"),
        NotYet("main.BindSocialNetworkService.SocialNetworkInitSignal commands"),
        NotYet("main.BindSocialNetworkService.SocialNetworkLoginCompletedSignal commands"),
        NotYet("main.BindSocialNetworkService.SocialNetworkAppRequestSignal commands"),
        NotYet("main.BindSocialNetworkService.SocialNetworkServerVerificationCompleteSignal commands"),
        NotYet("main.BindSocialNetworkService.SocialNetworkUserEmailReadySignal commands"),
        // BindServices
        ContextViewRow("main.BindServices.ContextViewObject"),
        Implementation<RoutineRunner, IRoutineRunner>("main.BindServices.IRoutineRunner", Home::Shared,
                                                      kSingleton),
        NotYet("main.BindServices.RateUsStateModel"),
        Shared<NotificationClickedSignal>("main.BindServices.NotificationClickedSignal"),
        Shared<NotificationsReceivedSignal>("main.BindServices.NotificationsReceivedSignal"),
        NotYet("main.BindServices.RemoteImageService"),
        NotYet("main.BindServices.RegionalService"),
        NotYet("main.BindServices.PlayerInfoService"),
        Shared<ConfigurationService>("main.BindServices.ConfigurationService"),
        NotYet("main.BindServices.IAndroidPermissionWrapper"),
        // BindPublishingInterface
        Shared<VexaSessionStartSignal>("main.BindPublishingInterface.VexaSessionStartSignal"),
        Shared<VexaRestartAppSignal>("main.BindPublishingInterface.VexaRestartAppSignal"),
        Shared<RequestAppShelfSignal>("main.BindPublishingInterface.RequestAppShelfSignal"),
        Shared<RewardedAdReadySignal>("main.BindPublishingInterface.RewardedAdReadySignal"),
        Shared<RewardedAdWillShowSignal>("main.BindPublishingInterface.RewardedAdWillShowSignal"),
        Shared<RewardedAdClosedSignal>("main.BindPublishingInterface.RewardedAdClosedSignal"),
        Shared<RequestRewardedAdsSignal>("main.BindPublishingInterface.RequestRewardedAdsSignal"),
        Shared<RewardedAdResultSignal>("main.BindPublishingInterface.RewardedAdResultSignal"),
        Shared<BannerAdsShownSignal>("main.BindPublishingInterface.BannerAdsShownSignal"),
        Shared<BannerAdsHiddenSignal>("main.BindPublishingInterface.BannerAdsHiddenSignal"),
        Shared<BannerAdsClosedSignal>("main.BindPublishingInterface.BannerAdsClosedSignal"),
        Shared<BannerAdsWillDisplaySignal>("main.BindPublishingInterface.BannerAdsWillDisplaySignal"),
        Shared<RequestBannersSignal>("main.BindPublishingInterface.RequestBannersSignal"),
        Shared<PauseGameMusicSignal>("main.BindPublishingInterface.PauseGameMusicSignal"),
        Shared<RequestInterstitialSignal>("main.BindPublishingInterface.RequestInterstitialSignal"),
        Shared<InterstitialDoneSignal>("main.BindPublishingInterface.InterstitialDoneSignal"),
        Shared<LocationLoadedSignal>("main.BindPublishingInterface.LocationLoadedSignal"),
        Shared<LocationShownSignal>("main.BindPublishingInterface.LocationShownSignal"),
        Shared<LocationClosedSignal>("main.BindPublishingInterface.LocationClosedSignal"),
        Shared<AppLauncherService>("main.BindPublishingInterface.AppLauncherService"),
        NotYet("main.BindPublishingInterface.VexaSessionStartSignal commands"),
        NotYet("main.BindPublishingInterface.RequestAppShelfSignal commands"),
        NotYet("main.BindPublishingInterface.RequestRewardedAdsSignal commands"),
        NotYet("main.BindPublishingInterface.RewardedAdResultSignal commands"),
        NotYet("main.BindPublishingInterface.RequestBannersSignal commands"),
        Commands<PauseGameMusicSignal>("main.BindPublishingInterface.PauseGameMusicSignal commands", Home::MainOwn,
                                       {"Zintar::PauseGameMusicCommand"}, kNoOption),
        NotYet("main.BindPublishingInterface.RequestInterstitialSignal commands"),
        NotYet("main.BindPublishingInterface.IAudience"),
        // BindSettings
        Shared<RequestOpenSettingsSignal>("main.BindSettings.RequestOpenSettingsSignal"),
        Commands<RequestOpenSettingsSignal>("main.BindSettings.RequestOpenSettingsSignal commands", Home::MainOwn,
                                            {"Zintar::OpenSettingCommand"}, kNoOption),
        // BindStore
        Shared<RequestPurchaseInAppItemSignal>("main.BindStore.RequestPurchaseInAppItemSignal"),
        Shared<RewardItemBoughtSignal>("main.BindStore.RewardItemBoughtSignal"),
        Shared<IAPPurchaseDoneSignal>("main.BindStore.IAPPurchaseDoneSignal"),
        Commands<RequestPurchaseInAppItemSignal>("main.BindStore.RequestPurchaseInAppItemSignal commands", Home::MainOwn,
                                                 {"Zintar::PurchaseInAppItemCommand"}, kNoOption),
        Implementation<StoreManager, IStoreManager, StoreManager>("main.BindStore.IStoreManager+StoreManager",
                                                                  Home::Shared, kSingleton),
        // BindModelEvents
        Shared<ModelSyncStartSignal>("main.BindModelEvents.ModelSyncStartSignal"),
        Shared<ConnectionDisconnectedSignal>("main.BindModelEvents.ConnectionDisconnectedSignal"),
        Shared<ModelSyncCompletedSignal>("main.BindModelEvents.ModelSyncCompletedSignal"),
        Shared<UpdateItemsSignal>("main.BindModelEvents.UpdateItemsSignal"),
        Shared<SyncStatesSignal>("main.BindModelEvents.SyncStatesSignal"),
        Shared<SyncConfigsSignal>("main.BindModelEvents.SyncConfigsSignal"),
        Shared<SyncSharedStateSignal>("main.BindModelEvents.SyncSharedStateSignal"),
        Shared<ConnectionAllowUserToSwitchUserSignal>(
            "main.BindModelEvents.ConnectionAllowUserToSwitchUserSignal"),
        Local<ConnectionAllowUserToStartNewGameSignal>(
            "main.BindModelEvents.ConnectionAllowUserToStartNewGameSignal", Home::MainOwn),
        Shared<UpdateCurrencySignal>("main.BindModelEvents.UpdateCurrencySignal"),
        Shared<InsufficientCurrencySignal>("main.BindModelEvents.InsufficientCurrencySignal"),
        Shared<CurrencyIncreasingSignal>("main.BindModelEvents.CurrencyIncreasingSignal"),
        Shared<CurrencyDecreasingSignal>("main.BindModelEvents.CurrencyDecreasingSignal"),
        Shared<RankUpSignal>("main.BindModelEvents.RankUpSignal"),
        Shared<TopScoreSignal>("main.BindModelEvents.TopScoreSignal"),
        Shared<RestrictionsNotMetSignal>("main.BindModelEvents.RestrictionsNotMetSignal"),
        Shared<FirstWinInLevelSignal>("main.BindModelEvents.FirstWinInLevelSignal"),
        Shared<MatchScoreUpdatedSignal>("main.BindModelEvents.MatchScoreUpdatedSignal"),
        // BindModelSync
        Value<IGameDB>("main.BindModelSync.IGameDB", [](TableFixture& f) { return f.values().gameDB; }),
        Shared<ServerTime>("main.BindModelSync.ServerTime"),
        NotYet("main.BindModelSync.ISyncService+ModelSyncService"),
        NotYet("main.BindModelSync.ISocialSync+SocialSync"),
        Shared<ServerResponseSignal>("main.BindModelSync.ServerResponseSignal"),
        // BindConfigsModels
        Shared<GeneralParameterConfigModel>("main.BindConfigsModels.GeneralParameterConfigModel"),
        Shared<WelkConfigModel>("main.BindConfigsModels.WelkConfigModel"),
        Shared<ItemConfigModel>("main.BindConfigsModels.ItemConfigModel"),
        NotYet("main.BindConfigsModels.AchievementsConfigModel"),
        NotYet("main.BindConfigsModels.LeaderboardConfigModel"),
        Shared<IAPConfigModel>("main.BindConfigsModels.IAPConfigModel"),
        Shared<CategoryConfigModel>("main.BindConfigsModels.CategoryConfigModel"),
        Shared<ItemGroupConfigModel>("main.BindConfigsModels.ItemGroupConfigModel"),
        Shared<TextConfigModel>("main.BindConfigsModels.TextConfigModel"),
        Shared<RankConfigModel>("main.BindConfigsModels.RankConfigModel"),
        Shared<CollectibleConfigModel>("main.BindConfigsModels.CollectibleConfigModel"),
        NotYet("main.BindConfigsModels.EventConfigModel"),
        // BindStateModels
        Shared<GameStateModel>("main.BindStateModels.GameStateModel"),
        Shared<CurrencyStateModel>("main.BindStateModels.CurrencyStateModel"),
        Implementation<SettingsStateModel, SettingsStateModel, ILanguageSource>("main.BindStateModels.SettingsStateModel",
                                                                   Home::Shared, kSingleton),
        Shared<InventoryStateModel>("main.BindStateModels.InventoryStateModel"),
        Shared<SocialStateModel>("main.BindStateModels.SocialStateModel"),
        Shared<ProgressStateModel>("main.BindStateModels.ProgressStateModel"),
        Shared<LevelStateModel>("main.BindStateModels.LevelStateModel"),
        NotYet("main.BindStateModels.RelationshipStateModel"),
        NotYet("main.BindStateModels.RelationshipScoreStateModel"),
        NotYet("main.BindStateModels.RequestStateModel"),
        NotYet("main.BindStateModels.EventStateModel"),
        // BindRestrictions
        Shared<RestrictionVerifier>("main.BindRestrictions.RestrictionVerifier"),
        // BindSounds
        Shared<SoundManager>("main.BindSounds.SoundManager"),
        // BindAnalytics
        NotYet("main.BindAnalytics.AnalyticsService"),
        NotYet("main.BindAnalytics.IWelkAnalyticsProvider"),
        Commands<CurrencyIncreasingSignal>("main.BindAnalytics.CurrencyIncreasingSignal commands", Home::MainOwn,
                                           {"Zintar::CurrencyIncreasingCommand"}, kNoOption),
        Commands<CurrencyDecreasingSignal>("main.BindAnalytics.CurrencyDecreasingSignal commands", Home::MainOwn,
                                           {"Zintar::CurrencyDecreasingCommand"}, kNoOption),
        // BindExamples
        Commands<ExampleRequestOpenShopSignal>("main.BindExamples.ExampleRequestOpenShopSignal commands", Home::MainOwn,
                                               {"Zintar::ExampleShopButtonCommand"}, kNoOption),
        // BindEnergySystem
        Shared<EnergyChargeCompleteSignal>("main.BindEnergySystem.EnergyChargeCompleteSignal"),
        Shared<EnergyConsumedCompleteSignal>("main.BindEnergySystem.EnergyConsumedCompleteSignal"),
        Shared<EnergySystemService>("main.BindEnergySystem.EnergySystemService"),
        Shared<EnergyStateModel>("main.BindEnergySystem.EnergyStateModel"),
        // BindTickerService
        Shared<TimerLoopCompleteSignal>("main.BindTickerService.TimerLoopCompleteSignal"),
        Shared<TickerService>("main.BindTickerService.TickerService"),
        Shared<SoundManagerReadySignal>("main.BindTickerService.SoundManagerReadySignal"),
        // BindEventSystem
        Shared<EventEndedSignal>("main.BindEventSystem.EventEndedSignal"),
        Shared<EventConcludedSignal>("main.BindEventSystem.EventConcludedSignal"),
        NotYet("main.BindEventSystem.EventSystemService"),
        // BindTeams
        Shared<TeamScoreUpdatedSignal>("main.BindTeams.TeamScoreUpdatedSignal"),
        Shared<TeamStateUpdatedSignal>("main.BindTeams.TeamStateUpdatedSignal"),
        NotYet("main.BindTeams.ITeamSyncService"),
        NotYet("main.BindTeams.TeamSyncConnectionHandler"),
        NotYet("main.BindTeams.TeamStateModel"),
        Shared<RankChangedSignal>("main.BindTeams.RankChangedSignal"),
        // StartIoc
        Shared<InnerPopUpHideHudElementsSignal>("main.StartIoc.InnerPopUpHideHudElementsSignal"),
        Shared<ModalOpenedSignal>("main.StartIoc.ModalOpenedSignal"),
        Shared<ModalClosedSignal>("main.StartIoc.ModalClosedSignal"),
        Shared<NetworkConnectionChangedSignal>("main.StartIoc.NetworkConnectionChangedSignal"),
        Shared<NetworkCheck>("main.StartIoc.NetworkCheck"),
        Shared<VibrationSignal>("main.StartIoc.VibrationSignal"),
        Value<ObjectPool>("main.StartIoc.ObjectPool", [](TableFixture& f) { return f.values().objectPool; }),
        Implementation<PopupHandle, IPopupHandle>("main.StartIoc.IPopupHandle", Home::MainOwn, kNewPerRequest),
        Value<engine::ILogger>("main.StartIoc.ILogger",
                               [](TableFixture&) { return engine::Logger::Default(); }),
        NotYet("main.StartIoc.TestSuite"),
        NotYet("main.StartIoc.TestCase"),
        Shared<CollectGameElementsSignal>("main.StartIoc.CollectGameElementsSignal"),
        Commands<CollectGameElementsSignal>("main.StartIoc.CollectGameElementsSignal commands", Home::MainOwn,
                                            {"Zintar::CollectGameElementsCommand"}, kNoOption),
    };
    // The reference stays valid until static destruction, so tests may keep pointers to rows. When
    // a NotYet row gets its types, neighbouring rows can need a change as well, because Commands
    // compares the full list of names in order. PurchasedIAPSignal, for example, expects exactly
    // one command, IAPPurchasedCommand; once IAPPurchasedAnalyticsCommand is bound to it too, the
    // list has two names and the existing row fails until it names both. Implementation rows are
    // just as strict about keys: IStoreManager and StoreManager must appear on one binding in that
    // order, and swapping them in the row breaks the comparison.
    return rows;
}

// A Shared row here is bound by the game table but is still looked up through the main context's
// cross-context binder, so these checks need the main context as well as the game one. Local rows
// must sit in the game context's own binder. OnDestroySignal shows both sides: MainRows lists it
// as Shared and this table as Local, so the Shared check finds it hidden in the game context and
// expects two different instances, while the Local check expects the game's binding to differ from
// the one main resolves. Turning the Local row into a shared binding would break both.
const std::vector<Row>& GameRows() {
    // A key may appear in both tables, and the id prefix tells the rows apart:
    // RewardedAdResultSignal is a Shared row in each, and both checks look at the same place in
    // the shared binder. A signal can also have commands in both contexts. PurchasedIAPSignal
    // expects IAPPurchasedCommand, in sequence, in the main command binder and
    // PurchaseItemGroupCommand, with no option, in the game one. As the signal is Shared and has
    // no Local row here, both command bindings must be attached to the same instance; a game
    // binding of its own would separate them.
    static const std::vector<Row> rows = {
        // BindLifecycle
        Local<StartSignal>("game.BindLifecycle.StartSignal", Home::GameOwn),
        Local<OnDestroySignal>("game.BindLifecycle.OnDestroySignal", Home::GameOwn),
        // BindConfigModels
        NotYet("game.BindConfigModels.LevelConfigModel"),
        NotYet("game.BindConfigModels.PatronConfigModel"),
        NotYet("game.BindConfigModels.VisualStyleConfigModel"),
        NotYet("game.BindConfigModels.LayoutConfigModel"),
        Shared<MapConfigModel>("game.BindConfigModels.MapConfigModel"),
        NotYet("game.BindConfigModels.WatcherConfigModel"),
        NotYet("game.BindConfigModels.WatcherBeamConfigModel"),
        NotYet("game.BindConfigModels.PowerupConfigModel"),
        Shared<OutfitConfigModel>("game.BindConfigModels.OutfitConfigModel"),
        // BindServices
        NotYet("game.BindServices.DeltaDNAEventsService"),
        NotYet("game.BindServices.AchievementStateModel"),
        NotYet("game.BindServices.AchievementsConfigModel"),
        NotYet("game.BindServices.AchievementTracker"),
        NotYet("game.BindServices.AchievementManager"),
        NotYet("game.BindServices.IRateUsService"),
        NotYet("game.BindServices.PictureLoadingManager"),
        Shared<Store>("game.BindServices.Store"),
        Shared<ItemServices>("game.BindServices.ItemServices"),
        Shared<GeneralServices>("game.BindServices.GeneralServices"),
        Shared<OutfitService>("game.BindServices.OutfitService"),
        NotYet("game.BindServices.InterstitialChecker"),
        NotYet("game.BindServices.IAnalyticsService"),
        NotYet("game.BindServices.ICrashTools"),
        // BindCommands
        Commands<MysteryBoxOpenedSignal>("game.BindCommands.MysteryBoxOpenedSignal commands", Home::GameOwn,
                                         {"Zintar::ShowMysteryBoxModalCommand"}, kNoOption),
        Shared<RewardedAdResultSignal>("game.BindCommands.RewardedAdResultSignal"),
        NotYet("game.BindCommands.IAudience"),
        Commands<PurchasedIAPSignal>("game.BindCommands.PurchasedIAPSignal commands", Home::GameOwn,
                                     {"Zintar::PurchaseItemGroupCommand"}, kNoOption),
        // BindEvents
        Shared<SceneObjectReferencesValid>("game.BindEvents.SceneObjectReferencesValid"),
        Shared<LevelInitialized>("game.BindEvents.LevelInitialized"),
        Shared<BriefingStarted>("game.BindEvents.BriefingStarted"),
        Shared<BriefingFinished>("game.BindEvents.BriefingFinished"),
        Shared<FeedingStarted>("game.BindEvents.FeedingStarted"),
        Shared<FeedingUpdate>("game.BindEvents.FeedingUpdate"),
        Shared<FeedingEnded>("game.BindEvents.FeedingEnded"),
        Shared<HeroLeftPatron>("game.BindEvents.HeroLeftPatron"),
        Shared<HungerChanged>("game.BindEvents.HungerChanged"),
        Shared<FoodLaunched>("game.BindEvents.FoodLaunched"),
        Shared<IncreaseBonusScore>("game.BindEvents.IncreaseBonusScore"),
        Shared<IncreaseScore>("game.BindEvents.IncreaseScore"),
        Shared<ScoreChanged>("game.BindEvents.ScoreChanged"),
        Shared<Caught>("game.BindEvents.Caught"),
        Shared<LevelTimerUpdated>("game.BindEvents.LevelTimerUpdated"),
        Shared<ReviveAnimationInFinished>("game.BindEvents.ReviveAnimationInFinished"),
        Shared<ReviveAnimationOutFinished>("game.BindEvents.ReviveAnimationOutFinished"),
        Shared<ReviveStart>("game.BindEvents.ReviveStart"),
        Shared<ReviveSuccess>("game.BindEvents.ReviveSuccess"),
        Shared<ReviveFailed>("game.BindEvents.ReviveFailed"),
        Shared<AlertWatcher>("game.BindEvents.AlertWatcher"),
        Shared<PatronAngered>("game.BindEvents.PatronAngered"),
        Shared<PatronStartedBlinking>("game.BindEvents.PatronStartedBlinking"),
        Shared<PatronLeft>("game.BindEvents.PatronLeft"),
        Shared<HeroSavedFromBeam>("game.BindEvents.HeroSavedFromBeam"),
        Shared<LevelTimeDroppedBelowTutorialLimit>("game.BindEvents.LevelTimeDroppedBelowTutorialLimit"),
        Shared<AngryPatronsNewCount>("game.BindEvents.AngryPatronsNewCount"),
        Shared<GoToLevel>("game.BindEvents.GoToLevel"),
        Local<GoToMap>("game.BindEvents.GoToMap", Home::GameOwn),
        Shared<StarEarned>("game.BindEvents.StarEarned"),
        Shared<GameplayStarted>("game.BindEvents.GameplayStarted"),
        Shared<LevelWon>("game.BindEvents.LevelWon"),
        Shared<LevelFailed>("game.BindEvents.LevelFailed"),
        Shared<LevelEndAnimationsStarted>("game.BindEvents.LevelEndAnimationsStarted"),
        Shared<LevelEndAnimationsEnded>("game.BindEvents.LevelEndAnimationsEnded"),
        Shared<LevelRestart>("game.BindEvents.LevelRestart"),
        Shared<LevelRetry>("game.BindEvents.LevelRetry"),
        Shared<LevelTogglePause>("game.BindEvents.LevelTogglePause"),
        Shared<PickedCurrency>("game.BindEvents.PickedCurrency"),
        Shared<PickedMisteryBox>("game.BindEvents.PickedMisteryBox"),
        Shared<PowerUpStarted>("game.BindEvents.PowerUpStarted"),
        Shared<PowerUpBlink>("game.BindEvents.PowerUpBlink"),
        Shared<PowerUpFinished>("game.BindEvents.PowerUpFinished"),
        Shared<PowerUpTimerUpdated>("game.BindEvents.PowerUpTimerUpdated"),
        Shared<PibboArrived>("game.BindEvents.PibboArrived"),
        Shared<DuskoPowerupPicked>("game.BindEvents.DuskoPowerupPicked"),
        Shared<DuskoRunStarted>("game.BindEvents.DuskoRunStarted"),
        Shared<DuskoDanceStarted>("game.BindEvents.DuskoDanceStarted"),
        Shared<DuskoDanceUpdate>("game.BindEvents.DuskoDanceUpdate"),
        Shared<DuskoDanceEnded>("game.BindEvents.DuskoDanceEnded"),
        Shared<PatronSwitchMood>("game.BindEvents.PatronSwitchMood"),
        Shared<PatronBlockingStarted>("game.BindEvents.PatronBlockingStarted"),
        Shared<PatronBlockingEnded>("game.BindEvents.PatronBlockingEnded"),
        Shared<TeleportationSucceeded>("game.BindEvents.TeleportationSucceeded"),
        Shared<CostumeWorn>("game.BindEvents.CostumeWorn"),
        Shared<CostumeRemoved>("game.BindEvents.CostumeRemoved"),
        Shared<NewStuffUnlocked>("game.BindEvents.NewStuffUnlocked"),
        Shared<TutorialPowerupActivated>("game.BindEvents.TutorialPowerupActivated"),
        Shared<CurrencyStateChanged>("game.BindEvents.CurrencyStateChanged"),
        Shared<LevelDropSoftCurrency>("game.BindEvents.LevelDropSoftCurrency"),
        Shared<SuppressedWatcherAlert>("game.BindEvents.SuppressedWatcherAlert"),
        Shared<TutorialInvisibilityPowerupSpawned>("game.BindEvents.TutorialInvisibilityPowerupSpawned"),
        Shared<TutorialPibboPowerupSpawned>("game.BindEvents.TutorialPibboPowerupSpawned"),
        Shared<WatcherSpreadingNormalBeam>("game.BindEvents.WatcherSpreadingNormalBeam"),
        Shared<WatcherSpreadingAlertBeam>("game.BindEvents.WatcherSpreadingAlertBeam"),
        Shared<SingleUseItemQuantuityChanged>("game.BindEvents.SingleUseItemQuantuityChanged"),
        Shared<LastAdditiveSceneLoaded>("game.BindEvents.LastAdditiveSceneLoaded"),
        Shared<StartScenesSequenceLoading>("game.BindEvents.StartScenesSequenceLoading"),
        Shared<UnlockDoorModalPopupAnimOutFinished>("game.BindEvents.UnlockDoorModalPopupAnimOutFinished"),
        // BindLevelUIEvents
        Local<ObjectiveSlideInFinished>("game.BindLevelUIEvents.ObjectiveSlideInFinished", Home::GameOwn),
        Local<EndScreenAnimationInFinished>("game.BindLevelUIEvents.EndScreenAnimationInFinished",
                                            Home::GameOwn),
        Local<EndScreenAnimationOutFinished>("game.BindLevelUIEvents.EndScreenAnimationOutFinished",
                                             Home::GameOwn),
        Local<BigCountdownModalStarted>("game.BindLevelUIEvents.BigCountdownModalStarted", Home::GameOwn),
        Local<PausePanelModalStarted>("game.BindLevelUIEvents.PausePanelModalStarted", Home::GameOwn),
        Local<PausePanelAnimationInFinished>("game.BindLevelUIEvents.PausePanelAnimationInFinished",
                                             Home::GameOwn),
        Local<PausePanelAnimationOutFinished>("game.BindLevelUIEvents.PausePanelAnimationOutFinished",
                                              Home::GameOwn),
        Local<GatePanelModalStarted>("game.BindLevelUIEvents.GatePanelModalStarted", Home::GameOwn),
        Local<GatePanelAnimationInFinished>("game.BindLevelUIEvents.GatePanelAnimationInFinished",
                                            Home::GameOwn),
        Local<GatePanelAnimationOutFinished>("game.BindLevelUIEvents.GatePanelAnimationOutFinished",
                                             Home::GameOwn),
        Local<GateUnlockWithCurrencySignal>("game.BindLevelUIEvents.GateUnlockWithCurrencySignal",
                                            Home::GameOwn),
        Shared<ShowEndScreen>("game.BindLevelUIEvents.ShowEndScreen"),
        Shared<EndScreenModalStarted>("game.BindLevelUIEvents.EndScreenModalStarted"),
        Shared<QuitAppModalOpen>("game.BindLevelUIEvents.QuitAppModalOpen"),
        Shared<QuitAppModalStarted>("game.BindLevelUIEvents.QuitAppModalStarted"),
        Shared<QuitPanelAnimationInFinished>("game.BindLevelUIEvents.QuitPanelAnimationInFinished"),
        Shared<QuitPanelAnimationOutFinished>("game.BindLevelUIEvents.QuitPanelAnimationOutFinished"),
        Shared<PausePanelModalOpen>("game.BindLevelUIEvents.PausePanelModalOpen"),
        Shared<ReviveModalStarted>("game.BindLevelUIEvents.ReviveModalStarted"),
        Shared<StoryIntroModalStarted>("game.BindLevelUIEvents.StoryIntroModalStarted"),
        Shared<StoryIntroAnimationInFinished>("game.BindLevelUIEvents.StoryIntroAnimationInFinished"),
        Shared<StoryIntroAnimationOutFinished>("game.BindLevelUIEvents.StoryIntroAnimationOutFinished"),
        Shared<ModalMysteryBoxOpen>("game.BindLevelUIEvents.ModalMysteryBoxOpen"),
        Shared<ModalMysteryBoxRewardStarted>("game.BindLevelUIEvents.ModalMysteryBoxRewardStarted"),
        Shared<ModalMysteryBoxRewardInFinished>("game.BindLevelUIEvents.ModalMysteryBoxRewardInFinished"),
        Shared<ModalMysteryBoxRewardOutFinished>("game.BindLevelUIEvents.ModalMysteryBoxRewardOutFinished"),
        Shared<ModalMysteryBoxPrizeListStarted>("game.BindLevelUIEvents.ModalMysteryBoxPrizeListStarted"),
        Shared<ModalMysteryBoxPrizeListInFinished>(
            "game.BindLevelUIEvents.ModalMysteryBoxPrizeListInFinished"),
        Shared<ModalMysteryBoxPrizeListOutFinished>(
            "game.BindLevelUIEvents.ModalMysteryBoxPrizeListOutFinished"),
        Shared<ModalFacebookPermissionPopupStarted>(
            "game.BindLevelUIEvents.ModalFacebookPermissionPopupStarted"),
        Shared<ModalFacebookPermissionPopupInFinished>(
            "game.BindLevelUIEvents.ModalFacebookPermissionPopupInFinished"),
        Shared<ModalFacebookPermissionPopupOutFinished>(
            "game.BindLevelUIEvents.ModalFacebookPermissionPopupOutFinished"),
        Shared<MysteryBoxIsOpenFinished>("game.BindLevelUIEvents.MysteryBoxIsOpenFinished"),
        Shared<MysteryBoxTutorialBought>("game.BindLevelUIEvents.MysteryBoxTutorialBought"),
        Shared<PowerupUpgradedFirstTimeInShop>("game.BindLevelUIEvents.PowerupUpgradedFirstTimeInShop"),
        Shared<SetupTutorialInLevel>("game.BindLevelUIEvents.SetupTutorialInLevel"),
        Shared<TutorialStepStarted>("game.BindLevelUIEvents.TutorialStepStarted"),
        Shared<TutorialStepFinished>("game.BindLevelUIEvents.TutorialStepFinished"),
        Shared<ModalYearBookStarted>("game.BindLevelUIEvents.ModalYearBookStarted"),
        Shared<ModalYearBookOutFinished>("game.BindLevelUIEvents.ModalYearBookOutFinished"),
        Shared<ModalPrelevelBoosterStarted>("game.BindLevelUIEvents.ModalPrelevelBoosterStarted"),
        Shared<PrelevelBoosterAnimationInFinished>(
            "game.BindLevelUIEvents.PrelevelBoosterAnimationInFinished"),
        Shared<PrelevelBoosterAnimationOutFinished>(
            "game.BindLevelUIEvents.PrelevelBoosterAnimationOutFinished"),
        Shared<BoosterNotificationAnimStarted>("game.BindLevelUIEvents.BoosterNotificationAnimStarted"),
        Shared<BoosterNotificationAnimOutFinished>(
            "game.BindLevelUIEvents.BoosterNotificationAnimOutFinished"),
        Shared<CheckNextDoorTutorialInCorridorStart>(
            "game.BindLevelUIEvents.CheckNextDoorTutorialInCorridorStart"),
        Shared<TutorialClickOnFirstDoorInCorridorStart>(
            "game.BindLevelUIEvents.TutorialClickOnFirstDoorInCorridorStart"),
        Shared<CheckNextDoorTutorialInCorridorFinished>(
            "game.BindLevelUIEvents.CheckNextDoorTutorialInCorridorFinished"),
        // BindMapUIEvents
        Shared<PreLevelPopupModalStarted>("game.BindMapUIEvents.PreLevelPopupModalStarted"),
        Shared<PreLevelPopupAnimationInFinished>("game.BindMapUIEvents.PreLevelPopupAnimationInFinished"),
        Shared<PreLevelPopupAnimationOutFinished>("game.BindMapUIEvents.PreLevelPopupAnimationOutFinished"),
        Shared<OutOfLivesPopupModalStarted>("game.BindMapUIEvents.OutOfLivesPopupModalStarted"),
        Shared<OutOfLivesPopupAnimationOutFinished>(
            "game.BindMapUIEvents.OutOfLivesPopupAnimationOutFinished"),
        Shared<GetMoreLivesPopupModalStarted>("game.BindMapUIEvents.GetMoreLivesPopupModalStarted"),
        Shared<GetMoreLivesPopupAnimationOutFinished>(
            "game.BindMapUIEvents.GetMoreLivesPopupAnimationOutFinished"),
        Shared<AskForLivesPopupModalStarted>("game.BindMapUIEvents.AskForLivesPopupModalStarted"),
        Shared<AskForLivesPopupAnimationOutFinished>(
            "game.BindMapUIEvents.AskForLivesPopupAnimationOutFinished"),
        Shared<RewardNotificationPopupModalStarted>(
            "game.BindMapUIEvents.RewardNotificationPopupModalStarted"),
        Shared<RewardNotificationPopupAnimationOutFinished>(
            "game.BindMapUIEvents.RewardNotificationPopupAnimationOutFinished"),
        Shared<EnergyRestoredPopupModalStarted>("game.BindMapUIEvents.EnergyRestoredPopupModalStarted"),
        Shared<EnergyRestoredPopupAnimationOutFinished>(
            "game.BindMapUIEvents.EnergyRestoredPopupAnimationOutFinished"),
        Shared<RestoringPurchasesPopupModalStarted>(
            "game.BindMapUIEvents.RestoringPurchasesPopupModalStarted"),
        Shared<RestoringPurchasesCloseModal>("game.BindMapUIEvents.RestoringPurchasesCloseModal"),
        Shared<RestorePurchaseClicked>("game.BindMapUIEvents.RestorePurchaseClicked"),
        Shared<ModalSelectHeroPopupStarted>("game.BindMapUIEvents.ModalSelectHeroPopupStarted"),
        Shared<ModalSelectHeroPopupAnimationOutFinished>(
            "game.BindMapUIEvents.ModalSelectHeroPopupAnimationOutFinished"),
        Shared<EventNotConnectedPopupModalStarted>("game.BindMapUIEvents.EventNotConnectedPopupModalStarted"),
        Shared<EventNotConnectedPopupAnimationOutFinished>(
            "game.BindMapUIEvents.EventNotConnectedPopupAnimationOutFinished"),
        Shared<EventNoEventsPopupModalStarted>("game.BindMapUIEvents.EventNoEventsPopupModalStarted"),
        Shared<EventNoEventsPopupAnimationOutFinished>(
            "game.BindMapUIEvents.EventNoEventsPopupAnimationOutFinished"),
        Shared<EventAvailableEventsPopupModalStarted>(
            "game.BindMapUIEvents.EventAvailableEventsPopupModalStarted"),
        Shared<EventAvailableEventsPopupAnimationOutFinished>(
            "game.BindMapUIEvents.EventAvailableEventsPopupAnimationOutFinished"),
        Shared<EventEnterNamePopupModalStarted>("game.BindMapUIEvents.EventEnterNamePopupModalStarted"),
        Shared<EventEnterNamePopupAnimationOutFinished>(
            "game.BindMapUIEvents.EventEnterNamePopupAnimationOutFinished"),
        Shared<MessagesPopupModalStarted>("game.BindMapUIEvents.MessagesPopupModalStarted"),
        Shared<MessagesPopupAnimationInFinished>("game.BindMapUIEvents.MessagesPopupAnimationInFinished"),
        Shared<MessagesPopupAnimationOutFinished>("game.BindMapUIEvents.MessagesPopupAnimationOutFinished"),
        Shared<RefreshMessagesUI>("game.BindMapUIEvents.RefreshMessagesUI"),
        Shared<ReadMessagePopupModalStarted>("game.BindMapUIEvents.ReadMessagePopupModalStarted"),
        Shared<ReadMessagePopupAnimationOutFinished>(
            "game.BindMapUIEvents.ReadMessagePopupAnimationOutFinished"),
        Shared<CurrentEventPopupModalStarted>("game.BindMapUIEvents.CurrentEventPopupModalStarted"),
        Shared<EventLeaderboardPopupModalStarted>("game.BindMapUIEvents.EventLeaderboardPopupModalStarted"),
        Shared<SettingsPopupModalStarted>("game.BindMapUIEvents.SettingsPopupModalStarted"),
        Shared<SettingsPopupAnimationInFinished>("game.BindMapUIEvents.SettingsPopupAnimationInFinished"),
        Shared<SettingsPopupAnimationOutFinished>("game.BindMapUIEvents.SettingsPopupAnimationOutFinished"),
        Shared<ShopModalStarted>("game.BindMapUIEvents.ShopModalStarted"),
        Shared<ShopPopupAnimationInFinished>("game.BindMapUIEvents.ShopPopupAnimationInFinished"),
        Shared<ShopPopupAnimationOutFinished>("game.BindMapUIEvents.ShopPopupAnimationOutFinished"),
        Shared<LeftCorridorArrowButtonClick>("game.BindMapUIEvents.LeftCorridorArrowButtonClick"),
        Shared<RightCorridorArrowButtonClick>("game.BindMapUIEvents.RightCorridorArrowButtonClick"),
        Shared<LeftCorridorArrowButtonChanged>("game.BindMapUIEvents.LeftCorridorArrowButtonChanged"),
        Shared<RightCorridorArrowButtonChanged>("game.BindMapUIEvents.RightCorridorArrowButtonChanged"),
        Shared<CharacterSelectionModalStarted>("game.BindMapUIEvents.CharacterSelectionModalStarted"),
        Shared<UnlockDoorModalPopupStarted>("game.BindMapUIEvents.UnlockDoorModalPopupStarted"),
        Shared<CorridorDoorUnlocked>("game.BindMapUIEvents.CorridorDoorUnlocked"),
        Shared<CharacterSelectionPopupAnimationInFinished>(
            "game.BindMapUIEvents.CharacterSelectionPopupAnimationInFinished"),
        Shared<CharacterSelectionPopupAnimationOutFinished>(
            "game.BindMapUIEvents.CharacterSelectionPopupAnimationOutFinished"),
        Shared<RateUsModalStarted>("game.BindMapUIEvents.RateUsModalStarted"),
        Shared<RateUsAnimationOutFinished>("game.BindMapUIEvents.RateUsAnimationOutFinished"),
        Shared<DailyRewardModalStarted>("game.BindMapUIEvents.DailyRewardModalStarted"),
        Shared<DailyRewardAnimationOutFinished>("game.BindMapUIEvents.DailyRewardAnimationOutFinished"),
        Shared<UnlockPopupModalStarted>("game.BindMapUIEvents.UnlockPopupModalStarted"),
        Shared<UnlockPopupAnimationOutFinished>("game.BindMapUIEvents.UnlockPopupAnimationOutFinished"),
        Shared<OpenPreLevelPopup>("game.BindMapUIEvents.OpenPreLevelPopup"),
        Shared<PromptModalStarted>("game.BindMapUIEvents.PromptModalStarted"),
        Shared<PromptAnimationOutFinished>("game.BindMapUIEvents.PromptAnimationOutFinished"),
        Shared<ShowRateUsPanel>("game.BindMapUIEvents.ShowRateUsPanel"),
        Shared<ShowPromptPanel>("game.BindMapUIEvents.ShowPromptPanel"),
        Shared<CharacterSelectionShowBig>("game.BindMapUIEvents.CharacterSelectionShowBig"),
        Shared<BuyNotificationPopupStarted>("game.BindMapUIEvents.BuyNotificationPopupStarted"),
        Shared<BuyNotificationPopupAnimationInFinished>(
            "game.BindMapUIEvents.BuyNotificationPopupAnimationInFinished"),
        Shared<BuyNotificationPopupAnimationOutFinished>(
            "game.BindMapUIEvents.BuyNotificationPopupAnimationOutFinished"),
        Shared<UnlocGiftBoxAnimOpenFinished>("game.BindMapUIEvents.UnlocGiftBoxAnimOpenFinished"),
        Shared<ShopOpenedSignal>("game.BindMapUIEvents.ShopOpenedSignal"),
        Shared<ShopClosedSignal>("game.BindMapUIEvents.ShopClosedSignal"),
        Shared<CharacterSelectionOpenedSignal>("game.BindMapUIEvents.CharacterSelectionOpenedSignal"),
        Shared<CharacterSelectionClosedSignal>("game.BindMapUIEvents.CharacterSelectionClosedSignal"),
        Shared<CharacterSelectionNewElementInCenter>(
            "game.BindMapUIEvents.CharacterSelectionNewElementInCenter"),
        Shared<PlaySoundInAnimation>("game.BindMapUIEvents.PlaySoundInAnimation"),
        Shared<ModalCreditsAnimationIN>("game.BindMapUIEvents.ModalCreditsAnimationIN"),
        Shared<ModalCreditsAnimationOUT>("game.BindMapUIEvents.ModalCreditsAnimationOUT"),
        Shared<LevelChosen>("game.BindMapUIEvents.LevelChosen"),
        Shared<EventModalRequested>("game.BindMapUIEvents.EventModalRequested"),
        Shared<TutorialMapAnimInFinised>("game.BindMapUIEvents.TutorialMapAnimInFinised"),
        Shared<TutorialMapAnimOutFinised>("game.BindMapUIEvents.TutorialMapAnimOutFinised"),
        Shared<TutorialLevelAnimInFinised>("game.BindMapUIEvents.TutorialLevelAnimInFinised"),
        Shared<TutorialLevelAnimOutFinised>("game.BindMapUIEvents.TutorialLevelAnimOutFinised"),
        Shared<FinishTutorialMapStep>("game.BindMapUIEvents.FinishTutorialMapStep"),
        Shared<WatcherWarningShown>("game.BindMapUIEvents.WatcherWarningShown"),
        Shared<PatronVisuallyAngeredAtTheBeginningLevel>(
            "game.BindMapUIEvents.PatronVisuallyAngeredAtTheBeginningLevel"),
        Shared<OutroIn>("game.BindMapUIEvents.OutroIn"),
        // BindStateModels
        Shared<MapStateModel>("game.BindStateModels.MapStateModel"),
        // BindManagers
        NotYet("game.BindManagers.IInterventionManager"),
        // StartIoc
        // Stand-ins for the sync overlay's peers until the model sync and the level loader bind them.
        Implementation<NullModelSyncStatus, IModelSyncStatus>("game.StartIoc.IModelSyncStatus", Home::Shared,
                                                              kSingleton),
        Implementation<NullProgressReloadTargets, IProgressReloadTargets>("game.StartIoc.IProgressReloadTargets",
                                                                          Home::Shared, kSingleton),
        Shared<SaveGameChecker>("game.StartIoc.SaveGameChecker"),
    };
    // A row's check never looks at the row's position, so a misplaced row still passes; binding
    // order is kept by hand, and new rows belong at the place where the table binds them. The two
    // Implementation rows of the last group pin the class name as well as the key. When another
    // class is bound to IModelSyncStatus or IProgressReloadTargets, the first template argument of
    // its row has to change with it, because TargetName() is compared with the name of that class
    // and would no longer match.
    return rows;
}

}  // namespace Zintar::BindingTablesTesting
