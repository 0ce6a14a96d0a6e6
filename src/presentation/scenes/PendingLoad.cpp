/*
 * Queues scene loads through the manager's one pending slot. A task first puts itself in the slot
 * and then waits for the task it found there, so overlapping requests form a chain.
 */
#include "presentation/scenes/PendingLoad.h"

#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneManager.h"

namespace Zintar::SceneManager {

engine::Routine TakePendingLoad(engine::Ref<SceneManager> manager, std::shared_ptr<ISceneLoaderTask> task,
                                std::string settingLine, std::shared_ptr<PendingLoadOutcome> outcome) {
    *outcome = PendingLoadOutcome::Waiting;
    SceneManager* current = manager.Get();
    if (!current) {
        SceneLog::Error("{0}: the scene manager is gone", task->Name());
        *outcome = PendingLoadOutcome::NoManager;
        co_return;
    }
    // Must be read before the slot is overwritten below, or the task to wait for would be lost.
    const std::shared_ptr<ISceneLoaderTask> pending = current->PendingLoadTask();
    if (pending && pending->SceneName() == task->SceneName()) {
        SceneLog::Notice("{0}: pending request for the same scene ({1}); ending operation", task->Name(),
                         task->SceneName());
        *outcome = PendingLoadOutcome::SameScene;
        co_return;
    }
    SceneLog::Debug("{0}", settingLine);
    // Taken before the wait, so a later request queues behind this task. If A is loading and B
    // waits on A, then C finds B here and waits on B.
    current->PendingLoadTask(task);
    if (pending) {
        SceneLog::Notice("{0}: waiting on loader {1}...", task->Name(), pending->Name());
        co_yield SceneLog::KernelRoutines().Wait(pending);
        SceneLog::Notice("{0}: waiting on loader {1} done!", task->Name(), pending->Name());
    }
    *outcome = PendingLoadOutcome::Taken;
}

}  // namespace Zintar::SceneManager
