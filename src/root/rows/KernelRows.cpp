// The kernel's rows: the start-up sequence and its commands, the scene
// notices, the kernel's services as values, the framework services, and the
// objects of the root (the pool, the logger, the SDK location handles).
#include "root/rows/Rows.h"

#include <string>

#include <string>

#include "data/models/ConfigurationService.h"
#include "devtools/testrunner/TestSuite.h"
#include "contracts/economy/ItemSignals.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "root/startup/ApplicationPauseCommand.h"
#include "root/startup/FirstSceneLoadedCommand.h"
#include "vexa/ads/ShowSessionStartCommand.h"
#include "root/startup/InitCommand.h"
#include "root/startup/InitDoneCommand.h"
#include "root/startup/LoadBindingsCommand.h"
#include "root/startup/SetupVexaCommand.h"
#include "root/startup/StartCommand.h"
#include "root/startup/StartSceneCommand.h"
#include "core/tasks/RoutineRunner.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "contracts/presentation/ModalSignals.h"
#include "contracts/presentation/SceneSignals.h"
#include "contracts/presentation/SoundSignals.h"
#include "server/connection/ConnectionHandler.h"
#include "server/country/RegionalService.h"
#include "server/images/RemoteImageService.h"
#include "server/preferences/PlayerInfoService.h"
#include "server/reachability/NetworkCheck.h"
#include "contracts/server/NetworkSignals.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "contracts/vexa/BillingSignals.h"
#include "vexa/permissions/VexaAndroidPermissionsWrapper.h"
#include "popups/rateus/RateUsStateModel.h"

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
    table.Commands<FirstSceneLoadedSignal>().To<FirstSceneLoadedCommand>().To<ShowSessionStartCommand>().Once();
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
    // A missing root object is logged and its key left unbound, as for every kernel value.
    table.SharedValue<ContextViewObject>(
        values.contextObject.Get() != nullptr ? std::make_shared<ContextViewObject>(ContextViewObject{values.contextObject})
                                              : nullptr,
        "IoC root scene object (the routine runner's context view)");
    table.SharedAs<RoutineRunner, IRoutineRunner>();
    table.Shared<RateUsStateModel>();
    table.Shared<NotificationClickedSignal, NotificationsReceivedSignal>();
    table.Shared<RemoteImageService, RegionalService, PlayerInfoService>();
    table.Shared<ConfigurationService>();
    table.SharedAs<VexaAndroidPermissionsWrapper, IAndroidPermissionWrapper>();
}

void RootObjects(RowTable& table, const KernelValues& values) {
    table.Group("StartIoc");
    table.Shared<InnerPopUpHideHudElementsSignal, ModalOpenedSignal, ModalClosedSignal, NetworkConnectionChangedSignal,
                 NetworkCheck, VibrationSignal>();
    table.SharedValue<ObjectPool>(values.objectPool, "object pool on its scene object");
    // A new handle for every SDK location request.
    table.NewPerRequest<PopupHandle, IPopupHandle>(false);
    table.SharedValue<engine::ILogger>(engine::Logger::Default(), "engine logger");
    // The in-app test runner: a new suite and a new case for every request.
    table.NewPerRequest<TestSuite, TestSuite>(false);
    table.NewPerRequest<TestCase, TestCase>(false);
    table.Shared<CollectGameElementsSignal>();
    table.Commands<CollectGameElementsSignal>().To<CollectGameElementsCommand>();
}

void GameLifecycle(RowTable& table) {
    table.Group("BindLifecycle");
    // They hide the main context's: views of this context get instances of their own.
    table.Local<StartSignal, OnDestroySignal>();
}

}  // namespace Zintar::Rows::Kernel
