/*
 * Drives a loading screen from one coroutine that starts with the component. It hides the objects,
 * runs the load actions, waits out the minimum time and then hands the real scene to a task from
 * the scene manager. From there two parties work side by side: the routine polls the task for
 * progress, and the task's result handler marks the end and shows the objects again. They share a
 * small LoadState, so neither depends on the other still being there.
 */
#include "presentation/scenes/SceneLoader.h"

#include "kernel/application/IGameApplication.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/ISceneLoadAction.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

namespace {

// A snapshot of three clocks, taken by the member initialisers on construction; assigning a new
// Start() restarts the measurement.
struct Start {
    float real = engine::Time::realtimeSinceStartup();
    float game = engine::Time::time();
    std::int64_t frame = engine::Time::frameCount();
    float RealSince() const { return engine::Time::realtimeSinceStartup() - real; }
    float GameSince() const { return engine::Time::time() - game; }
    std::int64_t FramesSince() const { return engine::Time::frameCount() - frame; }
};

// What the result handler and the routine share; the handler may run after
// the loader is gone (a full switch replaces the loading scene).
struct LoadState {
    bool finished = false;
};

}  // namespace

SceneLoader::SceneLoader(const SceneLoader& other)
    : engine::CopyableComponent<SceneLoader, ObjectHider>(other),
      realScene(other.realScene),
      removals(other.removals),
      forceInitScene(other.forceInitScene),
      minimumTime(other.minimumTime),
      sceneTransition(other.sceneTransition),
      loadTimeout(other.loadTimeout),
      cleanup(other.cleanup) {}

void SceneLoader::OnStart() { StartCoroutine(Load()); }

engine::Routine SceneLoader::Load() {
    return LoadRoutine(std::dynamic_pointer_cast<SceneLoader>(shared_from_this()));
}

engine::Routine SceneLoader::LoadRoutine(std::shared_ptr<SceneLoader> self) {
    // 1-3: hide, then the load actions.
    self->reactivate = true;
    self->Deactivate();
    Start start;
    // Kept as handles because the routine is suspended between actions, and a later one may be
    // destroyed meanwhile.
    std::vector<engine::Ref<engine::Component>> actions;
    for (ISceneLoadAction* action : self->GetComponentsInChildren<ISceneLoadAction>())
        if (auto* component = dynamic_cast<engine::Component*>(action)) actions.emplace_back(component);
    float done = 0;
    // The extra unit is the scene load itself. With 3 actions the total is 4: after two actions
    // progress is 0.5, and with all three done and the load half way it is (0.5 + 3) / 4 = 0.875.
    const float total = static_cast<float>(actions.size()) + 1;
    SceneLog::Debug("SceneLoader beginning {0} actions...", actions.size());

    // 4: each action on the kernel, one after another.
    for (const auto& ref : actions) {
        auto* action = dynamic_cast<ISceneLoadAction*>(ref.Get());
        // A vanished action is skipped without raising done, so its share stays missing until the
        // end sets progress to 1.
        if (!action) continue;
        const Start actionStart;
        // Copied before the wait, since the action may no longer exist when the log line is
        // written.
        const std::string actionName = action->Name();
        co_yield SceneLog::KernelRoutines().StartRoutine(action->Action());
        SceneLog::Info("performed load action {0} in {1} seconds and {2} frames", actionName, actionStart.RealSince(),
                       actionStart.FramesSince());
        done += 1;
        self->progress_ = done / total;
        SceneLog::Info("progress is {0} ({1}/{2})", self->progress_, done, total);
    }

    // 5-6: at least minimumTime real seconds.
    SceneLog::Debug(
        "beginning to proxy-load scene {0}, actions took {1} seconds real time, {2} seconds game time, {3} frames",
        self->realScene, start.RealSince(), start.GameSince(), start.FramesSince());
    // The clock restarts, so time spent in the actions does not count towards the minimum: after 5
    // seconds of actions a minimumTime of 2 still waits 2 more. The load timings logged below also
    // count from here. A minimumTime of 0 passes without a yield.
    start = Start();
    while (start.RealSince() < self->minimumTime) co_yield nullptr;

    // 7-9: the real scene.
    IGameApplication* kernel = SceneLog::Kernel();
    std::shared_ptr<ISceneManager> sceneManager = kernel ? kernel->SceneManager() : nullptr;
    // Without a manager the loader still finishes and shows its objects again, so anything polling
    // Finished() does not wait forever.
    if (!sceneManager) {
        SceneLog::Error("failed to load scene {0}!", self->realScene);
        self->finished_ = true;
        self->progress_ = 1;
        self->Reactivate();
        co_return;
    }
    const SceneObjectList handed = self->cleanup ? self->removals : SceneObjectList{};
    std::shared_ptr<ITask> task = sceneManager->GetAdditiveLoader(self->realScene, self->sceneTransition.Get(), handed);
    SceneLog::Debug("starting additive loader {0}", task->Name());
    auto state = std::make_shared<LoadState>();
    // The handler gets a handle and its own copy of the scene name, so it needs nothing from the
    // loader to log the result.
    const engine::Ref<SceneLoader> loader(self.get());
    const std::string scene = self->realScene;
    task->Start(
        [state, loader, scene, start](TaskEnding ending) {
            if (ending == TaskEnding::Done)
                SceneLog::Debug("done proxy-loading of scene {0}: took {1} seconds real-time, {2} game time, {3} frames",
                                scene, start.RealSince(), start.GameSince(), start.FramesSince());
            else
                SceneLog::Error("failed to load scene {0}!", scene);
            // Set outside the loader check below, so the polling loop ends even when the handle no
            // longer resolves.
            state->finished = true;
            if (SceneLoader* l = loader.Get()) {
                l->finished_ = true;
                l->progress_ = 1;
                l->Reactivate();
            }
        },
        self->loadTimeout);
    // The flag is tested before each write, so the final progress of 1 set by the handler is not
    // overwritten. If the handler has already run inside Start, the loop is skipped.
    while (!state->finished) {
        self->progress_ = (task->Progress() + done) / total;
        SceneLog::Debug("progress is {0} ({1}/{2}); loading progress is {3}; yielding...", self->progress_, done, total,
                        task->Progress());
        co_yield nullptr;
    }
}

}  // namespace Zintar::SceneManager
