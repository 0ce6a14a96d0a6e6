#pragma once
// A full scene switch as one task, run on the kernel's object so it survives
// the unloading of the scene it closes. Its routine:
//   1. a pending task for the same scene: "{0}: pending request for the same
//      scene ({1}); ending operation" (Notice) and the task ends Done;
//   2. "setting pending load to {0}" (Debug); this task takes the manager's
//      pending-load slot;
//   3. another pending task is waited for ("{0}: waiting on loader {1}..." and
//      "{0}: waiting on loader {1} done!", Notice);
//   4-5. the current controller (or the kernel) gets the transition copy,
//      PrepareToUnload, and is waited for while not ReadyToUnload and at most
//      the manager's sceneUnloadTimeout real seconds (the first check at once),
//      then OnSceneClosing;
//   6-8. the preload actions run and the scene loads: asynchronously (the
//      manager's asyncLoading, outside the desktop editor: SceneLoadStarted,
//      then the engine's load is awaited) or blocking (the engine's load,
//      progress 1, two end-of-frame waits, then SceneLoadStarted);
//   9. the slot is released ("resetting pending load from {0} to null", Debug).
// The task reports one ending; whatever it is, the level-loaded listener is
// removed and a slot this task still holds is released. A scene the engine
// does not list ends the task with Exception before the current scene is
// touched. Cancel is refused with an error line.
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "contracts/presentation/ISceneManager.h"
#include "presentation/scenes/ISceneLoaderTask.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar {
class ISceneController;
}

namespace Zintar::SceneManager {

class SceneLoaderTask final : public ISceneLoaderTask {
public:
    // Subscribes to the kernel's level-loaded event (when there is a kernel).
    SceneLoaderTask(SceneManager& sceneManager, std::string sceneName, SceneTransition* sceneTransition,
                    PreloadActions preloadActions);
    ~SceneLoaderTask() override;

    std::string SceneName() const override { return sceneName_; }

    using ControllerTask::Cancel;
    // Not supported: logs "cancel requested on loading of scene {0}, but is not supported!".
    void Cancel() override;
    // A switch waits across frames, so it cannot run to its end within one
    // call: refused with an error line, ending Exception.
    TaskEnding Handle() override;

    // Raised when the level load starts (see the header comment).
    HandlerId SubscribeSceneLoadStarted(std::function<void()> handler) {
        return SceneLoadStarted.Subscribe(std::move(handler));
    }
    void UnsubscribeSceneLoadStarted(HandlerId id) { SceneLoadStarted.Unsubscribe(id); }

    // The kernel's level-loaded listener: logs the time the load took.
    void OnLevelLoaded(int level);
    // Places a copy of the transition's object under the controller, hooked
    // to the manager and kept across loads.
    void InjectTransition(SceneTransition& transition, ISceneController& sceneController);

    // The copy placed in the closing scene; none before (or without a transition).
    SceneTransition* InjectedTransition() const;

protected:
    engine::Routine Controller() override;
    void InvokeDone(TaskEnding ending) override;

private:
    static engine::Routine Run(std::shared_ptr<SceneLoaderTask> self);
    void UnsubscribeLevelLoaded();
    void ReleasePendingSlot();

    std::string sceneName_;
    engine::Ref<SceneManager> sceneManager_;
    engine::Ref<SceneTransition> sceneTransition_;
    PreloadActions preloadActions_;
    EventList<> SceneLoadStarted;
    float levelLoadStart_ = 0;
    std::int64_t levelLoadStartFrame_ = 0;
    std::shared_ptr<engine::AsyncOperation> asyncLoadOperation_;

    engine::Ref<engine::Component> kernel_;
    HandlerId levelLoadedId_ = 0;
    engine::Ref<SceneTransition> injected_;
    bool reported_ = false;
};

}  // namespace Zintar::SceneManager
