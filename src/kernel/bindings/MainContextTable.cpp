/*
 * Fills the main context's injection and command binders. StartIoc walks through groups that bind
 * three main kinds of rows: singletons shared with other contexts, ready-made objects taken from
 * values_, and commands that run when a signal is dispatched. A command binding on a signal
 * without an injection row makes that signal local to this context, so a signal meant to be shared
 * gets its row before its command, sometimes in an earlier group. The game context's table runs
 * afterwards and builds on these rows.
 */
#include "kernel/bindings/MainContextTable.h"

#include <string>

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
#include "data/models/SyncSignals.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/mysterybox/CollectMysteryBoxCommand.h"
#include "economy/rewardservice/RewardService.h"
#include "economy/energy/EnergyStateModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/signals/CurrencySignals.h"
#include "economy/signals/EnergySignals.h"
#include "economy/signals/ItemSignals.h"
#include "economy/signals/ProgressSignals.h"
#include "economy/signals/RewardSignals.h"
#include "economy/signals/StoreSignals.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/IAPPurchasedCommand.h"
#include "economy/store/PurchaseInAppItemCommand.h"
#include "economy/store/PurchasesRestoredCommand.h"
#include "economy/store/RequestRestoreCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "social/interfaces/SocialStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/state/commands/CurrencyDecreasingCommand.h"
#include "economy/state/commands/CurrencyIncreasingCommand.h"
#include "economy/ticker/TickerService.h"
#include "kernel/app/AppLauncherService.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/startup/ApplicationPauseCommand.h"
#include "kernel/ioc/startup/FirstSceneLoadedCommand.h"
#include "kernel/ioc/startup/InitCommand.h"
#include "kernel/ioc/startup/InitDoneCommand.h"
#include "kernel/ioc/startup/LoadBindingsCommand.h"
#include "kernel/ioc/startup/SetupVexaCommand.h"
#include "kernel/ioc/startup/StartCommand.h"
#include "kernel/ioc/startup/StartSceneCommand.h"
#include "kernel/tasks/RoutineRunner.h"
#include "levelflow/signals/MatchSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "presentation/signals/ExampleSignals.h"
#include "presentation/signals/ModalSignals.h"
#include "presentation/signals/SceneSignals.h"
#include "presentation/settings/OpenSettingCommand.h"
#include "presentation/views/ShopCommands.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/signals/SoundSignals.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"
#include "server/interfaces/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"
#include "server/signals/NetworkSignals.h"
#include "server/signals/SyncSignals.h"
#include "server/time/ServerTime.h"
#include "social/signals/EventSignals.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "social/signals/SocialNetworkSignals.h"
#include "social/signals/SocialSignals.h"
#include "vexa/config/WelkConfigModel.h"
#include "vexa/signals/BillingSignals.h"
#include "vexa/signals/PublishingSignals.h"

namespace Zintar {

// The values are taken over by move, while the context and its binders are held by reference and
// have to outlive the table. The context itself is kept because BindFramework needs its injector.
MainContextTable::MainContextTable(ioc::Context& context, KernelValues values)
    : context_(context),
      injectionBinder_(context.injectionBinder()),
      commandBinder_(context.commandBinder()),
      values_(std::move(values)) {}

// The order matters where groups depend on each other: BindModels has to precede BindAnalytics,
// which attaches commands to currency signals that BindModelEvents shares. The rows after the
// groups belong to none of them.
void MainContextTable::StartIoc() {
    BindLifeCycle();
    BindSceneManager();
    BindFramework();
    BindMatch();
    BindServices();
    BindPublishingInterface();
    BindSettings();
    BindStore();
    BindModels();
    BindRestrictions();
    BindSounds();
    BindAnalytics();
    BindExamples();
    BindEnergySystem();
    BindTickerService();
    BindEventSystem();
    BindTeams();

    BindShared<InnerPopUpHideHudElementsSignal, ModalOpenedSignal, ModalClosedSignal,
               NetworkConnectionChangedSignal, NetworkCheck, VibrationSignal>();
    BindValue<ObjectPool>(values_.objectPool, "object pool on its scene object");
    // A new handle for every SDK location request.
    injectionBinder_.Bind<IPopupHandle>().To<PopupHandle>();
    // Binds the engine's default logger as an existing object, so nothing is constructed for this
    // key and both contexts log through the same one.
    injectionBinder_.Bind<engine::ILogger>().ToValue(engine::Logger::Default()).CrossContext();
    BindShared<CollectGameElementsSignal>();
    commandBinder_.Bind<CollectGameElementsSignal>().To<CollectGameElementsCommand>();
}

// Logs and returns, so a missing value does not stop start-up; the failure shows up later, where
// the key is requested. For "task factory" the message reads "MainContext - the kernel has no task
// factory to bind; requests for it will fail". The view is turned into a std::string first so that
// it can be joined with +.
void MainContextTable::ReportMissingValue(std::string_view what) {
    engine::Debug::LogError("MainContext - the kernel has no " + std::string(what) +
                            " to bind; requests for it will fail");
}

// StartSignal's commands are chained in the order written, LoadBindingsCommand first and
// StartCommand last, and Once limits the chain to a single run. The other signals bound here have
// no Once, so their commands answer each dispatch.
void MainContextTable::BindLifeCycle() {
    // This text spells out the command chain below by hand and has to be changed along with it.
    engine::Debug::Log(
        "+++ BindLifeCycle StartSignal to LoadBindingsCommand to SetupVexaCommand to InitCommand to "
        "StartCommand");
    BindShared<InitDoneSignal, ApplicationPauseSignal, OnDestroySignal, StartSceneSignal>();
    // StartSignal has no injection row: its command binding makes it a singleton of this context only.
    commandBinder_.Bind<StartSignal>()
        .To<LoadBindingsCommand>()
        .To<SetupVexaCommand>()
        .To<InitCommand>()
        .To<StartCommand>()
        .InSequence()
        .Once();
    commandBinder_.Bind<InitDoneSignal>().To<InitDoneCommand>();
    commandBinder_.Bind<ApplicationPauseSignal>().To<ApplicationPauseCommand>();
    commandBinder_.Bind<StartSceneSignal>().To<StartSceneCommand>();
}

// Only FirstSceneLoadedSignal gets a command here, and Once lets it run a single time. The other
// scene and application signals are shared for listeners, without a command in this table.
void MainContextTable::BindSceneManager() {
    BindShared<SceneManagerEvents, SceneLoadedSignal, FirstSceneLoadedSignal, GamePausedSignal,
               GameResumedSignal, GameQuitSignal, FocusLostSignal, FocusGainedSignal>();
    commandBinder_.Bind<FirstSceneLoadedSignal>().To<FirstSceneLoadedCommand>().Once();
}

void MainContextTable::BindFramework() {
    // These rows hand out objects the kernel created before the table ran. The second argument
    // names the value for a reader of the log, so it should say where the value comes from.
    BindValue<IRoutineFactory>(values_.routineFactory, "routine factory (the kernel itself)");
    BindValue<ITaskFactory>(values_.taskFactory, "task factory");
    BindValue<IModalityManager>(values_.modalityManager, "modality manager");
    BindValue<SceneManager::ISceneManager>(values_.sceneManager, "scene manager");
    BindValue<AssetManagement::IAssetManager>(values_.assetManager, "asset manager");
    BindValue<IGeneralDialogService>(values_.generalDialog, "general dialog");
    // The row is shared, so code in another context that asks for an injector through it receives
    // the main context's one, with the main context's view of local rows.
    injectionBinder_.Bind<ioc::IInjector>().ToValue(context_.injector()).CrossContext();
    // No ToSingleton here, unlike the rows around it: as with the popup handle in StartIoc, each
    // request gets an object of its own.
    injectionBinder_.Bind<ConnectionHandler>().CrossContext();
}

void MainContextTable::BindMatch() {
    BindShared<MatchEndSignal, MatchRestoreSignal, MatchStartSignal>();
}

void MainContextTable::BindServices() {
    BindSocialService();
    BindRewardService();
    BindMysteryBox();
    BindBillingService();
    BindSocialNetworkService();

    // The scene object is wrapped in ContextViewObject, which gives it a key of its own instead of
    // claiming the general scene object type. Without a view the row is left out and an error
    // logged, yet the routine runner below is bound all the same, so the gap is noticed only when
    // something asks for it.
    if (values_.contextObject.Get() != nullptr) {
        injectionBinder_.Bind<ContextViewObject>()
            .ToValue(std::make_shared<ContextViewObject>(ContextViewObject{values_.contextObject}))
            .CrossContext();
    } else {
        ReportMissingValue("IoC root scene object (the routine runner's context view)");
    }
    // Requests have to name the interface; RoutineRunner is only the implementation behind that
    // key.
    injectionBinder_.Bind<IRoutineRunner>().To<RoutineRunner>().ToSingleton().CrossContext();
    BindShared<NotificationClickedSignal, NotificationsReceivedSignal, ConfigurationService>();
}

void MainContextTable::BindSocialService() {
    BindShared<SocialServiceAuthenticateSignal, SocialSyncStartedSignal, SocialSyncCompletedSignal,
               RequestShowAchievementsSignal, RequestShowLeaderboardSignal, ReportSocialProgressSignal,
               RelationshipsScoresUpdateSignal, RelationshipsUpdateSignal, RequestReceivedSignal>();
}

void MainContextTable::BindRewardService() {
    BindShared<RewardConfigModel, RewardItemConfigModel, RewardStateModel, RewardService>();
}

void MainContextTable::BindMysteryBox() {
    // MysteryBoxOpenedSignal is shared here without a command; the game context's table attaches
    // one. The other two signals get theirs right below.
    BindShared<OpenMysteryBoxSignal, MysteryBoxOpenedSignal, DoubleUpMysteryBoxSignal>();
    commandBinder_.Bind<OpenMysteryBoxSignal>().To<CollectMysteryBoxCommand>();
    commandBinder_.Bind<DoubleUpMysteryBoxSignal>().To<DoubleUpMysteryBoxCommand>();
}

void MainContextTable::BindBillingService() {
    // These rows come before the command bindings so that the signals are shared. The game
    // context's table later adds a command of its own to PurchasedIAPSignal, which works only
    // because both contexts use this instance.
    BindShared<BillerInitDoneSignal, PurchasedIAPSignal, RequestRestoreSignal, PurchasesRestoredSignal>();
    // The purchase analytics command follows IAPPurchasedCommand in this sequence once it exists;
    // a failed IAPPurchasedCommand keeps it from running.
    commandBinder_.Bind<PurchasedIAPSignal>().To<IAPPurchasedCommand>().InSequence();
    commandBinder_.Bind<RequestRestoreSignal>().To<RequestRestoreCommand>();
    commandBinder_.Bind<PurchasesRestoredSignal>().To<PurchasesRestoredCommand>();
}

void MainContextTable::BindSocialNetworkService() {
    BindShared<SocialNetworkInitSignal, SocialNetworkLoginCompletedSignal, SocialNetworkPhotoSignal,
               SocialNetworkAppRequestSignal, SocialNetworkUserNameReadySignal,
               SocialNetworkServerVerificationCompleteSignal, SocialImageReadySignal,
               SocialProgressUpdatedSignal>();
}

void MainContextTable::BindPublishingInterface() {
    // The RewardedAdResultSignal row is temporary: the game context's table unbinds it and shares
    // a new instance. Whoever obtained the signal before that holds an instance that later
    // requests no longer return.
    BindShared<VexaSessionStartSignal, VexaRestartAppSignal, RequestAppShelfSignal, RewardedAdReadySignal,
               RewardedAdWillShowSignal, RewardedAdClosedSignal, RequestRewardedAdsSignal,
               RewardedAdResultSignal, BannerAdsShownSignal, BannerAdsHiddenSignal, BannerAdsClosedSignal,
               BannerAdsWillDisplaySignal, RequestBannersSignal, PauseGameMusicSignal,
               RequestInterstitialSignal, InterstitialDoneSignal, LocationLoadedSignal, LocationShownSignal,
               LocationClosedSignal, AppLauncherService>();
    commandBinder_.Bind<PauseGameMusicSignal>().To<PauseGameMusicCommand>();
}

void MainContextTable::BindSettings() {
    BindShared<RequestOpenSettingsSignal>();
    commandBinder_.Bind<RequestOpenSettingsSignal>().To<OpenSettingCommand>();
}

void MainContextTable::BindStore() {
    BindShared<RequestPurchaseInAppItemSignal, RewardItemBoughtSignal, IAPPurchaseDoneSignal>();
    commandBinder_.Bind<RequestPurchaseInAppItemSignal>().To<PurchaseInAppItemCommand>();
    // Both keys stand on one row, so asking for the interface or the class gives the same
    // StoreManager. Two separate singleton rows would create two managers with separate state.
    injectionBinder_.Bind<IStoreManager, StoreManager>().To<StoreManager>().ToSingleton().CrossContext();
}

void MainContextTable::BindModels() {
    BindModelEvents();
    BindModelSync();
    BindConfigsModels();
    BindStateModels();
}

void MainContextTable::BindModelEvents() {
    // Shared rows for the sync signals, so a model in one context and a listener in the other work
    // on the same instance. Commands are not attached in this group.
    BindShared<ModelSyncStartSignal, ConnectionDisconnectedSignal, ModelSyncCompletedSignal,
               UpdateItemsSignal, SyncStatesSignal, SyncConfigsSignal, SyncSharedStateSignal,
               ConnectionAllowUserToSwitchUserSignal>();
    // Its one holder, the social sync, is created by the main context.
    injectionBinder_.Bind<ConnectionAllowUserToStartNewGameSignal>().ToSingleton();
    // The increasing and decreasing signals get their commands later, in BindAnalytics. Moving
    // these rows behind that call would let the command binding create local signals first.
    BindShared<UpdateCurrencySignal, InsufficientCurrencySignal, CurrencyIncreasingSignal,
               CurrencyDecreasingSignal, RankUpSignal, TopScoreSignal, RestrictionsNotMetSignal,
               FirstWinInLevelSignal, MatchScoreUpdatedSignal>();
}

void MainContextTable::BindModelSync() {
    // The database comes from the option given to BindingTables::Install when there is one,
    // otherwise from the kernel's values.
    BindValue<IGameDB>(values_.gameDB, "game database (database-initializer module)");
    BindShared<ServerTime>();
    BindShared<ServerResponseSignal>();
}

void MainContextTable::BindConfigsModels() {
    BindShared<GeneralParameterConfigModel, WelkConfigModel, ItemConfigModel, IAPConfigModel, CategoryConfigModel,
               ItemGroupConfigModel, TextConfigModel, RankConfigModel, CollectibleConfigModel>();
}

void MainContextTable::BindStateModels() {
    // These models hold the player's changing state, so a second instance would drift apart from
    // the first; the shared singleton rows keep both contexts on one copy.
    BindShared<GameStateModel, CurrencyStateModel>();
    // The settings row also answers the texts' question of the chosen language.
    injectionBinder_.Bind<SettingsStateModel, ILanguageSource>().ToSingleton().CrossContext();
    BindShared<InventoryStateModel, SocialStateModel, ProgressStateModel, LevelStateModel>();
}

void MainContextTable::BindRestrictions() {
    BindShared<RestrictionVerifier>();
}

void MainContextTable::BindSounds() {
    BindShared<SoundManager>();
}

void MainContextTable::BindAnalytics() {
    // Despite the group's name, these rows attach the currency commands. Without them, dispatching
    // either signal would still reach listeners but run no command from this table.
    commandBinder_.Bind<CurrencyIncreasingSignal>().To<CurrencyIncreasingCommand>();
    commandBinder_.Bind<CurrencyDecreasingSignal>().To<CurrencyDecreasingCommand>();
}

void MainContextTable::BindExamples() {
    // This signal has no injection row in either table, so, as with StartSignal, the command
    // binding makes it a singleton of the main context only; a request from the game context does
    // not find it through a shared row.
    commandBinder_.Bind<ExampleRequestOpenShopSignal>().To<ExampleShopButtonCommand>();
}

void MainContextTable::BindEnergySystem() {
    BindShared<EnergyChargeCompleteSignal, EnergyConsumedCompleteSignal, EnergySystemService, EnergyStateModel>();
}

void MainContextTable::BindTickerService() {
    // SoundManagerReadySignal is shared from this group although SoundManager has its row in
    // BindSounds, so look for the pair in both places.
    BindShared<TimerLoopCompleteSignal, TickerService, SoundManagerReadySignal>();
}

void MainContextTable::BindEventSystem() {
    BindShared<EventEndedSignal, EventConcludedSignal>();
}

void MainContextTable::BindTeams() {
    // These signals carry no command here; they only connect senders and listeners across the two
    // contexts.
    BindShared<TeamScoreUpdatedSignal, TeamStateUpdatedSignal>();
    BindShared<RankChangedSignal>();
}

}  // namespace Zintar
