#include "presentation/scenes/AdditiveSceneLoaderTask.h"

#include "devtools/core/Debugger.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

AdditiveSceneLoaderTask::AdditiveSceneLoaderTask(SceneManager& sceneManager, std::string sceneName,
                                                 float additiveLoaderWatermark, SceneTransition* sceneTransition,
                                                 SceneObjectList removals, float delay)
    : _sceneName(std::move(sceneName)),
      _sceneTransition(sceneTransition),
      _removals(std::move(removals)),
      _delay(delay),
      _additiveLoaderWatermark(additiveLoaderWatermark),
      _sceneManager(&sceneManager) {
    _name = engine::TextFormat::Format("additive load scene {0}", _sceneName);
}

TaskEnding AdditiveSceneLoaderTask::Handle() {
    SceneLog::Error("{0}: an additive load waits across frames and cannot run to its end within one call", _name);
    return TaskEnding::Exception;
}

SceneTransition* AdditiveSceneLoaderTask::TransitionCopy() const { return _copy.Get(); }

void AdditiveSceneLoaderTask::HandleRemovals() {
    for (const auto& removal : _removals)
        if (engine::SceneObject* object = removal.Get()) engine::Destroy(object);
}

void AdditiveSceneLoaderTask::ReleasePendingSlot(bool reportOthers) {
    SceneManager* manager = _sceneManager.Get();
    if (!manager) return;
    const auto& pending = manager->PendingLoadTask();
    if (pending.get() == this) {
        SceneLog::Debug("resetting pending load from {0} to null", _name);
        manager->PendingLoadTask(nullptr);
    } else if (reportOthers) {
        if (pending)
            SceneLog::Error("{0}: no need to reset pending since it is already somebody else: {1}", _name,
                            pending->Name());
        else
            SceneLog::Error("{0}: pending load is null!", _name);
    }
}

void AdditiveSceneLoaderTask::InvokeDone(TaskEnding ending) {
    if (_reported) return;
    _reported = true;
    // A cancelled or cut-short load must not keep the slot.
    ReleasePendingSlot(false);
    ControllerTask::InvokeDone(ending);
}

engine::Routine AdditiveSceneLoaderTask::Controller() {
    return Run(std::static_pointer_cast<AdditiveSceneLoaderTask>(Self()));
}

engine::Routine AdditiveSceneLoaderTask::Run(std::shared_ptr<AdditiveSceneLoaderTask> self) {
    SceneManager* manager = self->_sceneManager.Get();
    if (!manager) {
        SceneLog::Error("{0}: the scene manager is gone", self->_name);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    // 1: one load at a time.
    const std::shared_ptr<ISceneLoaderTask> pending = manager->PendingLoadTask();
    if (pending && pending->SceneName() == self->_sceneName) {
        SceneLog::Notice("{0}: pending request for the same scene ({1}); ending operation", self->_name,
                         self->_sceneName);
        co_return;
    }
    SceneLog::Debug("setting pending load to additive loader: {0}", self->_name);
    manager->PendingLoadTask(self);
    if (pending) {
        SceneLog::Notice("{0}: waiting on loader {1}...", self->_name, pending->Name());
        co_yield SceneLog::KernelRoutines().Wait(pending);
        SceneLog::Notice("{0}: waiting on loader {1} done!", self->_name, pending->Name());
    }

    // 2: the load starts, held below activation.
    SceneLog::Info("starting additive async load of scene {0}", self->_sceneName);
    self->_operation = engine::SceneManager::LoadSceneAsync(self->_sceneName, engine::LoadSceneMode::Additive);
    if (!self->_operation) {
        SceneLog::Error("{0}: the engine refused to load scene {1}", self->_name, self->_sceneName);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    self->_operation->SetAllowSceneActivation(false);
    self->_operation->SetPriority(0);

    // 3: held until the watermark; cancellable only here.
    while (self->_progress < self->_additiveLoaderWatermark) {
        if (self->_cancel) {
            self->InvokeDone(TaskEnding::Cancelled);
            co_return;
        }
        co_yield nullptr;
        self->_lastProgress = self->_progress;
        self->_progress = self->_operation->progress();
        if (self->_progress < self->_lastProgress)
            SceneLog::Notice("time travel in scene loader - loading the next scene and calling done");
    }

    // 4: ready; the delay.
    self->_progress = 1;
    co_yield nullptr;
    co_yield engine::WaitForSeconds(self->_delay);

    // 5: the transition's out-phase.
    if (SceneTransition* transition = self->_sceneTransition.Get()) {
        engine::SceneObject* copyObject = engine::Instantiate(transition->sceneObject());
        engine::DontDestroyOnLoad(copyObject);
        SceneTransition* copy = copyObject->GetComponent<SceneTransition>();
        Debugger::Assert(copy != nullptr, "sceneTransition cannot be null!");
        self->_copy = engine::Ref<SceneTransition>(copy);
        SceneLog::KernelRoutines().StartRoutine(copy->ExitSequence());
        engine::Routine fadeout = copy->WaitForFadeout()();
        while (fadeout.MoveNext()) co_yield fadeout.Current();
    }

    // 6: the load completes.
    SceneLog::Info("allowing scene additive load operation to complete");
    self->_operation->SetAllowSceneActivation(true);
    co_yield self->_operation;

    // 7: the removals go.
    SceneLog::Info("done additive load of scene {0}", self->_sceneName);
    self->HandleRemovals();

    // 8: the transition's in-phase.
    if (SceneTransition* copy = self->_copy.Get()) {
        copy->LevelLoaded(engine::SceneManager::GetBuildIndexByName(self->_sceneName));
        SceneLog::Info("additive load of scene {0} will now handle transition {1}", self->_sceneName, copy->name());
        engine::Routine fadein = copy->WaitForFadein()();
        while (fadein.MoveNext()) co_yield fadein.Current();
    }

    // 9-10: the slot is free, the task is done.
    self->ReleasePendingSlot(true);
    SceneLog::Info("additive load of scene {0} will now invoke done", self->_sceneName);
    self->InvokeDone(TaskEnding::Done);
    SceneLog::Info("additive load of scene {0} has invoked done", self->_sceneName);
}

}  // namespace Zintar::SceneManager
