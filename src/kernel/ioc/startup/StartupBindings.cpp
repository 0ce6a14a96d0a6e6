/*
 * Fills the binding tables of the two contexts with what the start-up needs. Install stores one
 * function per context, and a context runs its table while it is being made, so Install has to
 * come before the contexts are created. The main table chains the start commands to StartSignal
 * and binds signals, kernel services, models and the game database, nearly all of them shared
 * across contexts. The game table adds signals of its own and the save-game checker. When the
 * kernel, the database or the object pool is absent, an error is logged and binding goes on.
 */
#include "kernel/ioc/startup/StartupBindings.h"

#include "data/db/NullGameDB.h"
#include "data/gamestate/GameStateModel.h"
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/SyncSignals.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/IGameApplication.h"
#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/GameContext.h"
#include "kernel/ioc/MainContext.h"
#include "kernel/ioc/startup/ApplicationPauseCommand.h"
#include "kernel/ioc/startup/FirstSceneLoadedCommand.h"
#include "kernel/ioc/startup/InitCommand.h"
#include "kernel/ioc/startup/InitDoneCommand.h"
#include "kernel/ioc/startup/LoadBindingsCommand.h"
#include "kernel/ioc/startup/SetupVexaCommand.h"
#include "kernel/ioc/startup/StartCommand.h"
#include "kernel/ioc/startup/StartSceneCommand.h"
#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "presentation/savegame/SaveGameCheckerBindings.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "presentation/signals/SceneSignals.h"
#include "server/signals/SyncSignals.h"
#include "vexa/config/WelkConfigModel.h"

namespace Zintar {

namespace {

// A shared singleton of its own class.
template <class T>
void Plain(ioc::InjectionBinder& in) {
    // The key and the class are the same type, so whoever injects T, in either context, gets the
    // same instance.
    in.Bind<T>().ToSingleton().CrossContext();
}

// A kernel service as a shared value; a service the kernel could not resolve is left unbound.
template <class Key>
void KernelValue(ioc::InjectionBinder& in, std::shared_ptr<Key> service) {
    // Leaving the row out lets HasBinding tell that the service is absent; a row with a null value
    // would look like a working binding.
    if (service) in.Bind<Key>().ToValue(std::move(service)).CrossContext();
}

}  // namespace

void StartupBindings::Install(Options options) {
    // The options are captured by value because the table runs later, when the caller's object may
    // be gone.
    MainContextBindings::Install([options](MainContext& context) { BindMain(context, options); });
    GameContextBindings::Install([](GameContext& context) { BindGame(context); });
}

void StartupBindings::BindMain(MainContext& context, const Options& options) {
    BindLifeCycle(context);
    BindSceneManager(context);
    BindFramework(context);
    BindServices(context);
    BindModels(context, options);
    BindRootRows(context);
}

void StartupBindings::BindGame(GameContext& context) { BindGameLifecycle(context); }

void StartupBindings::BindLifeCycle(MainContext& context) {
    engine::Debug::Log(
        "+++ BindLifeCycle StartSignal to LoadBindingsCommand to SetupVexaCommand to InitCommand to StartCommand");
    auto& in = context.injectionBinder();
    auto& commands = context.commandBinder();
    // These signals get their own injection rows so that the game context can inject the very
    // instances the main context dispatches.
    Plain<InitDoneSignal>(in);
    Plain<ApplicationPauseSignal>(in);
    Plain<OnDestroySignal>(in);
    Plain<StartSceneSignal>(in);
    // StartSignal has no injection row: its command binding makes it a singleton of this context only.
    commands.Bind<StartSignal>()
        .To<LoadBindingsCommand>()
        .To<SetupVexaCommand>()
        .To<InitCommand>()
        .To<StartCommand>()
        .InSequence()
        .Once();
    // These three bindings lack Once, so their commands run on every dispatch, unlike the start
    // sequence above.
    commands.Bind<InitDoneSignal>().To<InitDoneCommand>();
    commands.Bind<ApplicationPauseSignal>().To<ApplicationPauseCommand>();
    commands.Bind<StartSceneSignal>().To<StartSceneCommand>();
}

void StartupBindings::BindSceneManager(MainContext& context) {
    auto& in = context.injectionBinder();
    Plain<SceneManagerEvents>(in);
    Plain<SceneLoadedSignal>(in);
    Plain<FirstSceneLoadedSignal>(in);
    Plain<GamePausedSignal>(in);
    Plain<GameResumedSignal>(in);
    Plain<GameQuitSignal>(in);
    Plain<FocusLostSignal>(in);
    Plain<FocusGainedSignal>(in);
    // Once removes the command binding after its first run; the signal itself stays injectable.
    context.commandBinder().Bind<FirstSceneLoadedSignal>().To<FirstSceneLoadedCommand>().Once();
}

void StartupBindings::BindFramework(MainContext& context) {
    auto& in = context.injectionBinder();
    IGameApplication* kernel = context._container;
    if (kernel != nullptr) {
        // The kernel is known here by its interface, so a cast across to the component class is
        // needed to reach its shared ownership. The cast gives null when the kernel is not a
        // component.
        engine::Ref<engine::Component> kernelComponent(dynamic_cast<engine::Component*>(kernel));
        std::shared_ptr<engine::Component> owner = kernelComponent.Lock();
        // The kernel returns its factories by reference. The aliasing constructor makes a pointer
        // that aims at the factory but shares the kernel's ownership, so releasing it never
        // deletes the factory alone. With an empty owner the pointer is still not null, so the row
        // is bound but keeps nothing alive.
        KernelValue<IRoutineFactory>(in, std::shared_ptr<IRoutineFactory>(owner, &kernel->RoutineFactory()));
        KernelValue<ITaskFactory>(in, std::shared_ptr<ITaskFactory>(owner, &kernel->TaskFactory()));
        // Key is deduced from the returned shared pointer, so the row's key is exactly the type
        // the kernel's getter declares. Changing that return type would change what can be
        // injected.
        KernelValue(in, kernel->ModalityManager());
        KernelValue(in, kernel->SceneManager());
        KernelValue(in, kernel->AssetManager());
        KernelValue(in, kernel->GeneralDialog());
    } else {
        engine::Debug::LogError("MainContext - there is no kernel; its services are not bound");
    }
    // Stands outside the branch because the injector belongs to the context and is there with or
    // without a kernel.
    in.Bind<ioc::IInjector>().ToValue(context.injector()).CrossContext();
}

void StartupBindings::BindServices(MainContext& context) { Plain<ConfigurationService>(context.injectionBinder()); }

void StartupBindings::BindModels(MainContext& context, const Options& options) {
    auto& in = context.injectionBinder();
    Plain<SyncConfigsSignal>(in);
    std::shared_ptr<IGameDB> gameDB;
    if (options.gameDB) {
        // A given function has the last word: if it returns null, the kernel's module is not asked
        // and the null database below is used.
        gameDB = options.gameDB();
    } else if (IGameApplication* kernel = context._container) {
        if (auto initializer = kernel->ModuleContainer().Get<GameDbInitializer>()) gameDB = initializer->GameDB();
    }
    if (!gameDB) {
        engine::Debug::LogError("MainContext - there is no game database (no GameDbInitializer module); "
                                "the config models stay empty");
        gameDB = std::make_shared<NullGameDB>();
    }
    in.Bind<IGameDB>().ToValue(std::move(gameDB)).CrossContext();
    Plain<GeneralParameterConfigModel>(in);
    Plain<WelkConfigModel>(in);
    Plain<GameStateModel>(in);
}

void StartupBindings::BindRootRows(MainContext& context) {
    auto& in = context.injectionBinder();
    engine::SceneObject* kernelObject = nullptr;
    if (IGameApplication* kernel = context._container) kernelObject = &kernel->Transform().sceneObject();
    // A missing kernel and a kernel object without a pool both give null here and end in the same
    // error.
    if (ObjectPool* pool = kernelObject ? kernelObject->GetComponent<ObjectPool>() : nullptr) {
        // The pool belongs to its scene object. The aliasing pointer joins the ownership found
        // through weak_from_this, so no second owner is created that would delete the pool again.
        in.Bind<ObjectPool>().ToValue(std::shared_ptr<ObjectPool>(pool->weak_from_this().lock(), pool)).CrossContext();
    } else {
        engine::Debug::LogError("MainContext - the kernel's object has no ObjectPool; none is bound");
    }
    in.Bind<engine::ILogger>().ToValue(engine::Logger::Default()).CrossContext();
}

void StartupBindings::BindGameLifecycle(GameContext& context) {
    auto& in = context.injectionBinder();
    // Without CrossContext this signal and the next belong to the game context alone, so its start
    // and destroy are dispatched apart from those of the main context.
    in.Bind<StartSignal>().ToSingleton();
    in.Bind<OnDestroySignal>().ToSingleton();
    // The start command creates the sync overlay, which listens to the sync's signals.
    if (!in.HasBinding<ModelSyncStartSignal>()) Plain<ModelSyncStartSignal>(in);
    // Each sync signal is tested separately, so one that is bound already keeps its instance and
    // its listeners while the other can still be added.
    if (!in.HasBinding<ModelSyncCompletedSignal>()) Plain<ModelSyncCompletedSignal>(in);
    BindSaveGameChecker(in);
}

}  // namespace Zintar
