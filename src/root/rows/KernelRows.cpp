// The kernel's rows: the start-up sequence and its commands, the scene
// notices, the kernel's services as values, the framework services, and the
// objects of the root (the pool, the logger, the SDK location handles).
#include "root/rows/Rows.h"

#include <string>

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
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/EnergySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/IAPPurchasedCommand.h"
#include "economy/store/PurchaseInAppItemCommand.h"
#include "economy/store/PurchasesRestoredCommand.h"
#include "economy/store/RequestRestoreCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "social/state/SocialStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/state/CurrencyDecreasingCommand.h"
#include "economy/state/CurrencyIncreasingCommand.h"
#include "economy/ticker/TickerService.h"
#include "core/services/AppLauncherService.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "root/startup/ApplicationPauseCommand.h"
#include "root/startup/FirstSceneLoadedCommand.h"
#include "root/startup/InitCommand.h"
#include "root/startup/InitDoneCommand.h"
#include "root/startup/LoadBindingsCommand.h"
#include "root/startup/SetupVexaCommand.h"
#include "root/startup/StartCommand.h"
#include "root/startup/StartSceneCommand.h"
#include "core/tasks/RoutineRunner.h"
#include "contracts/levelflow/MatchSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "contracts/presentation/ExampleSignals.h"
#include "contracts/presentation/ModalSignals.h"
#include "contracts/presentation/SceneSignals.h"
#include "presentation/settings/OpenSettingCommand.h"
#include "presentation/views/ShopCommands.h"
#include "presentation/settings/SettingsStateModel.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"
#include "server/connection/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"
#include "contracts/server/NetworkSignals.h"
#include "contracts/server/SyncSignals.h"
#include "server/time/ServerTime.h"
#include "contracts/social/EventSignals.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "vexa/config/WelkConfigModel.h"
#include "contracts/vexa/BillingSignals.h"
#include "contracts/vexa/PublishingSignals.h"

namespace Zintar::Rows::Kernel {

void LifeCycle(RowTable& table) {
    table.Group("BindLifeCycle");
    engine::Debug::Log(
        "+++ BindLifeCycle StartSignal to LoadBindingsCommand to SetupVexaCommand to InitCommand to "
        "StartCommand");
    table.Shared<InitDoneSignal, ApplicationPauseSignal, OnDestroySignal, StartSceneSignal>();
    // StartSignal has no injection row: its command binding makes it a singleton of this context only.
    table.Commands<StartSignal>()
        .To<LoadBindingsCommand>()
        .To<SetupVexaCommand>()
        .To<InitCommand>()
        .To<StartCommand>()
        .InSequence()
        .Once();
    table.Commands<InitDoneSignal>().To<InitDoneCommand>();
    table.Commands<ApplicationPauseSignal>().To<ApplicationPauseCommand>();
    table.Commands<StartSceneSignal>().To<StartSceneCommand>();
}

void SceneManager(RowTable& table) {
    table.Group("BindSceneManager");
    table.Shared<SceneManagerEvents, SceneLoadedSignal, FirstSceneLoadedSignal, GamePausedSignal, GameResumedSignal,
                 GameQuitSignal, FocusLostSignal, FocusGainedSignal>();
    table.Commands<FirstSceneLoadedSignal>().To<FirstSceneLoadedCommand>().Once();
    table.NotYet("FirstSceneLoadedSignal commands ShowSessionStartCommand");
}

void Framework(RowTable& table, const KernelValues& values) {
    table.Group("BindFramework");
    table.SharedValue<IRoutineFactory>(values.routineFactory, "routine factory (the kernel itself)");
    table.SharedValue<ITaskFactory>(values.taskFactory, "task factory");
    table.SharedValue<IModalityManager>(values.modalityManager, "modality manager");
    table.SharedValue<Zintar::SceneManager::ISceneManager>(values.sceneManager, "scene manager");
    table.SharedValue<AssetManagement::IAssetManager>(values.assetManager, "asset manager");
    table.SharedValue<IGeneralDialogService>(values.generalDialog, "general dialog");
    table.SharedValue<ioc::IInjector>(table.context().injector(), "injector");
    table.NewPerRequest<ConnectionHandler, ConnectionHandler>(true);
}

void Services(RowTable& table, const KernelValues& values) {
    table.Group("BindServices");
    if (values.contextObject.Get() != nullptr) {
        table.SharedValue<ContextViewObject>(std::make_shared<ContextViewObject>(ContextViewObject{values.contextObject}),
                                             "IoC root scene object");
    } else {
        table.SharedValue<ContextViewObject>(std::shared_ptr<ContextViewObject>(),
                                             "IoC root scene object (the routine runner's context view)");
    }
    table.SharedAs<RoutineRunner, IRoutineRunner>();
    table.NotYet("RateUsStateModel");
    table.Shared<NotificationClickedSignal, NotificationsReceivedSignal>();
    table.NotYet("RemoteImageService");
    table.NotYet("RegionalService");
    table.NotYet("PlayerInfoService");
    table.Shared<ConfigurationService>();
    table.NotYet("IAndroidPermissionWrapper");
}

void RootObjects(RowTable& table, const KernelValues& values) {
    table.Group("StartIoc");
    table.Shared<InnerPopUpHideHudElementsSignal, ModalOpenedSignal, ModalClosedSignal, NetworkConnectionChangedSignal,
                 NetworkCheck, VibrationSignal>();
    table.SharedValue<ObjectPool>(values.objectPool, "object pool on its scene object");
    // A new handle for every SDK location request.
    table.NewPerRequest<PopupHandle, IPopupHandle>(false);
    table.SharedValue<engine::ILogger>(engine::Logger::Default(), "engine logger");
    table.NotYet("TestSuite");
    table.NotYet("TestCase");
    table.Shared<CollectGameElementsSignal>();
    table.Commands<CollectGameElementsSignal>().To<CollectGameElementsCommand>();
}

void GameLifecycle(RowTable& table) {
    table.Group("BindLifecycle");
    // They hide the main context's: views of this context get instances of their own.
    table.Local<StartSignal, OnDestroySignal>();
}

}  // namespace Zintar::Rows::Kernel
