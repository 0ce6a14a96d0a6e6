#pragma once
// The plain scene manager, over the engine's loads: no name mapping, no
// loader task, no handshake with scene controllers, no transitions and no
// arbitration between overlapping switches (the engine decides which wins).
// The kernel hands one out until its service resolution has run.
//
// A switch runs as a routine on the kernel's routine factory (the first step
// inside SwitchScene): SceneRequested, the preload actions, the notice
// "switching to scene {0}" (module "EngineSceneManager"), then the load.
// Asynchronous (the default): SceneLoadStarted, then the engine's
// asynchronous single load is awaited. Blocking: the preload actions run to
// their end at once, the engine's blocking load, then SceneLoadStarted.
// SceneLoaded and the transition events are never raised.
#include <memory>
#include <vector>

#include "core/tasks/ITaskFactory.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "kernel/application/SceneEventSubscriptions.h"

namespace Zintar::SceneManager {

class EngineSceneManager final : public SceneEventSubscriptions {
public:
    EngineSceneManager() = default;

    bool asyncLoading = true;

    // Keeps the resolver's task factory; the task ends at its first step.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;

    void SwitchScene(const std::string& newScene) override;
    void SwitchScene(const std::string& newScene, const PreloadActions& preloadActions) override;

    // Starts the engine's asynchronous additive load at once, with activation
    // held back and priority 0, and returns the (unstarted) task over it, named
    // "load scene {0}". Nothing here allows the activation later, so the task
    // ends by its caller's time-out. The transition and removals are ignored.
    // Before the initializer ran the kernel's task factory makes the task; a
    // scene the engine refuses gives a task that ends with Exception.
    std::shared_ptr<ITask> GetAdditiveLoader(const std::string& newScene, SceneTransition* sceneTransition,
                                             const SceneObjectList& removals) override;

    const std::vector<std::shared_ptr<ITask>>& LoadActions() const override { return loadActions_; }
    // Does nothing: this manager keeps no load actions.
    void QueueLoadAction(std::shared_ptr<ITask> action) { (void)action; }
    std::optional<std::string> PendingLoad() const override { return std::nullopt; }
    // No transitions are ever placed.
    std::vector<engine::Ref<engine::SceneObject>> Transitions() const { return {}; }

private:
    static engine::Routine SwitchRoutine(std::shared_ptr<SceneEvents> events, std::string newScene,
                                         PreloadActions preloadActions, bool async);

    engine::Ref<ITaskFactory> taskFactory_;
    std::vector<std::shared_ptr<ITask>> loadActions_;
};

}  // namespace Zintar::SceneManager
