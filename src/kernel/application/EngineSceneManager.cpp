/*
 * Turns scene changes into routines and tasks over the engine's loads. A switch copies all it
 * needs and then runs as a routine on the kernel's factory, apart from the manager that began it.
 * An additive load begins inside the call and comes back as a task for the caller to start. The
 * initializer stores the task factory that additive loads prefer, and the kernel's factory serves
 * until then.
 */
#include "kernel/application/EngineSceneManager.h"

#include <stdexcept>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "core/services/IServiceResolver.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/KernelTaskFactory.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextFormat.h"

namespace Zintar::SceneManager {

namespace {

const PreloadActions& EmptyTaskList() {
    // One shared empty list, so the overload without actions has something lasting to pass by
    // reference.
    static const PreloadActions empty;
    return empty;
}

// The routines of the kernel's factory outlive every scene.
IRoutineFactory& KernelRoutineFactory() {
    auto factory = KernelTaskFactory::Get();
    // The kernel's task factory must implement the routine interface as well; this cast is where
    // that shows.
    auto* routines = dynamic_cast<IRoutineFactory*>(factory.Get());
    Debugger::Assert(routines != nullptr, "the kernel's task factory starts no routines");
    return *routines;
}

// The co_return is never reached, but it makes this function a coroutine, so the throw belongs to
// the routine's body and not to the lambda that creates it.
engine::Routine Refused(std::string sceneName) {
    throw std::runtime_error("the engine refused the additive load of scene " + sceneName);
    co_return;
}

}  // namespace

std::shared_ptr<ITask> EngineSceneManager::GetInitializer(IServiceResolver& resolver) {
    taskFactory_ = engine::Ref<ITaskFactory>(&resolver.TaskFactory());
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory([] { return EnumerableAction::NullAction(); }));
}

void EngineSceneManager::SwitchScene(const std::string& newScene) { SwitchScene(newScene, EmptyTaskList()); }

void EngineSceneManager::SwitchScene(const std::string& newScene, const PreloadActions& preloadActions) {
    // The routine gets copies and never this, so it can go on after the manager is replaced. The
    // mode is read here too: changing asyncLoading later affects only later switches.
    auto events = events_;
    const bool async = asyncLoading;
    PreloadActions actions = preloadActions;
    KernelRoutineFactory().StartRoutine(EnumeratorFactory([events, newScene, actions, async] {
        return SwitchRoutine(events, newScene, actions, async);
    }));
}

engine::Routine EngineSceneManager::SwitchRoutine(std::shared_ptr<SceneEvents> events, std::string newScene,
                                                  PreloadActions preloadActions, bool async) {
    events->SceneRequested.Invoke(newScene);
    if (async) {
        // Actions run one after another, and each value they yield is passed on, so the switch
        // pauses wherever an action does. Null entries are skipped.
        for (const auto& action : preloadActions) {
            if (!action) continue;
            engine::Routine routine = action->Run();
            while (routine.MoveNext()) co_yield routine.Current();
        }
        CoreLogger::LogNotice("EngineSceneManager", [&] { return "switching to scene " + newScene; });
        events->SceneLoadStarted.Invoke(newScene);
        auto operation = engine::SceneManager::LoadSceneAsync(newScene);
        if (operation && !operation->isDone()) co_yield operation;
        co_return;
    }
    for (const auto& action : preloadActions) {
        if (!action) continue;
        engine::Routine routine = action->Run();
        // The yielded values are dropped and no frame passes between steps, so an action used here
        // must be able to finish without one.
        while (routine.MoveNext()) {
        }
    }
    CoreLogger::LogNotice("EngineSceneManager", [&] { return "switching to scene " + newScene; });
    engine::SceneManager::LoadScene(newScene);
    events->SceneLoadStarted.Invoke(newScene);
}

std::shared_ptr<ITask> EngineSceneManager::GetAdditiveLoader(const std::string& newScene,
                                                             SceneTransition* sceneTransition,
                                                             const SceneObjectList& removals) {
    (void)sceneTransition;
    (void)removals;
    ITaskFactory* factory = taskFactory_.Get();
    engine::Ref<ITaskFactory> kernel;
    if (!factory) {
        kernel = KernelTaskFactory::Get();
        factory = kernel.Get();
    }
    Debugger::Assert(factory != nullptr, "no task factory for the additive load of scene " + newScene);
    auto operation = engine::SceneManager::LoadSceneAsync(newScene, engine::LoadSceneMode::Additive);
    if (!operation) {
        // A refusal still yields a named task, so the caller learns of it from the task's ending
        // and needs no null check.
        auto task = factory->FromEnumerableAction(EnumeratorFactory([newScene] { return Refused(newScene); }));
        task->Name("load scene " + newScene);
        return task;
    }
    operation->SetAllowSceneActivation(false);
    operation->SetPriority(0);
    auto task = factory->FromAsyncOperation(operation);
    task->Name("load scene " + newScene);
    return task;
}

}  // namespace Zintar::SceneManager
