/*
 * Loads a scene on top of the current ones as a task spread over many frames. Run claims the scene
 * manager's single pending slot, holds the load below activation until a watermark, fades out,
 * activates the scene, destroys the listed objects and fades in. Failure, cancellation and success
 * all report through InvokeDone, which lets the task end only once and gives the slot back.
 */
#include "presentation/scenes/AdditiveSceneLoaderTask.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "presentation/scenes/PendingLoad.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

// The scene manager, the transition and the removals are held as references that may empty during
// the load, so each is checked when used. A null sceneTransition simply skips both fades.
AdditiveSceneLoaderTask::AdditiveSceneLoaderTask(SceneManager& sceneManager, std::string sceneName,
                                                 float additiveLoaderWatermark, SceneTransition* sceneTransition,
                                                 SceneObjectList removals, float delay)
    : sceneName_(std::move(sceneName)),
      sceneTransition_(sceneTransition),
      removals_(std::move(removals)),
      delay_(delay),
      additiveLoaderWatermark_(additiveLoaderWatermark),
      sceneManager_(&sceneManager) {
    name_ = engine::TextFormat::Format("additive load scene {0}", sceneName_);
}

TaskEnding AdditiveSceneLoaderTask::Handle() {
    SceneLog::Error("{0}: an additive load waits across frames and cannot run to its end within one call", name_);
    return TaskEnding::Exception;
}

SceneTransition* AdditiveSceneLoaderTask::TransitionCopy() const { return copy_.Get(); }

void AdditiveSceneLoaderTask::HandleRemovals() {
    // Objects already destroyed by something else are passed over.
    for (const auto& removal : removals_)
        if (engine::SceneObject* object = removal.Get()) engine::Destroy(object);
}

// Clears the slot only if this task holds it, so a later load's claim is left alone. reportOthers
// is true at the normal end, where not holding the slot is unexpected and logged, and false from
// InvokeDone, where it is ordinary.
void AdditiveSceneLoaderTask::ReleasePendingSlot(bool reportOthers) {
    SceneManager* manager = sceneManager_.Get();
    if (!manager) return;
    const auto& pending = manager->PendingLoadTask();
    if (pending.get() == this) {
        SceneLog::Debug("resetting pending load from {0} to null", name_);
        manager->PendingLoadTask(nullptr);
    } else if (reportOthers) {
        if (pending)
            SceneLog::Error("{0}: no need to reset pending since it is already somebody else: {1}", name_,
                            pending->Name());
        else
            SceneLog::Error("{0}: pending load is null!", name_);
    }
}

void AdditiveSceneLoaderTask::InvokeDone(TaskEnding ending) {
    if (reported_) return;
    // Set before anything else runs, so a call that comes back in through the base class's
    // InvokeDone returns at once.
    reported_ = true;
    // A cancelled or cut-short load must not keep the slot.
    ReleasePendingSlot(false);
    ControllerTask::InvokeDone(ending);
}

engine::Routine AdditiveSceneLoaderTask::Controller() {
    return Run(std::static_pointer_cast<AdditiveSceneLoaderTask>(Self()));
}

// Static, with the task passed by value: the coroutine keeps its own shared_ptr, so the task stays
// alive while it is suspended between frames.
engine::Routine AdditiveSceneLoaderTask::Run(std::shared_ptr<AdditiveSceneLoaderTask> self) {
    // 1: one load at a time.
    auto takeover = std::make_shared<PendingLoadOutcome>();
    // The claim is itself a routine; stepping it here and passing on what it yields makes this
    // task wait as long as the claim does. The result arrives in takeover.
    engine::Routine claim = TakePendingLoad(
        self->sceneManager_, self,
        engine::TextFormat::Format("setting pending load to additive loader: {0}", self->name_), takeover);
    while (claim.MoveNext()) co_yield claim.Current();
    if (*takeover == PendingLoadOutcome::NoManager) self->InvokeDone(TaskEnding::Exception);
    // Only a taken slot may go on to start the engine's load.
    if (*takeover != PendingLoadOutcome::Taken) co_return;

    // 2: the load starts, held below activation.
    SceneLog::Info("starting additive async load of scene {0}", self->sceneName_);
    self->operation_ = engine::SceneManager::LoadSceneAsync(self->sceneName_, engine::LoadSceneMode::Additive);
    if (!self->operation_) {
        SceneLog::Error("{0}: the engine refused to load scene {1}", self->name_, self->sceneName_);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    // Without this the new scene could appear before the delay and the fade-out have run.
    self->operation_->SetAllowSceneActivation(false);
    self->operation_->SetPriority(0);

    // 3: held until the watermark; cancellable only here.
    while (self->progress_ < self->additiveLoaderWatermark_) {
        if (self->cancel_) {
            self->InvokeDone(TaskEnding::Cancelled);
            co_return;
        }
        co_yield nullptr;
        self->lastProgress_ = self->progress_;
        self->progress_ = self->operation_->progress();
        // A reading lower than the previous one is only logged; the loop carries on with the lower
        // value.
        if (self->progress_ < self->lastProgress_)
            SceneLog::Notice("time travel in scene loader - loading the next scene and calling done");
    }

    // 4: ready; the delay.
    self->progress_ = 1;
    co_yield nullptr;
    co_yield engine::WaitForSeconds(self->delay_);

    // 5: the transition's out-phase.
    if (SceneTransition* transition = self->sceneTransition_.Get()) {
        // The fades run on a copy kept across scene loads, because the original may be destroyed
        // with the removals before the fade-in.
        engine::SceneObject* copyObject = engine::Instantiate(transition->sceneObject());
        engine::DontDestroyOnLoad(copyObject);
        SceneTransition* copy = copyObject->GetComponent<SceneTransition>();
        Debugger::Assert(copy != nullptr, "sceneTransition cannot be null!");
        self->copy_ = engine::Ref<SceneTransition>(copy);
        // The exit sequence runs as a separate routine on the kernel while this one only waits for
        // the fade-out to finish, so the load can continue in between.
        SceneLog::KernelRoutines().StartRoutine(copy->ExitSequence());
        engine::Routine fadeout = copy->WaitForFadeout()();
        while (fadeout.MoveNext()) co_yield fadeout.Current();
    }

    // 6: the load completes.
    SceneLog::Info("allowing scene additive load operation to complete");
    self->operation_->SetAllowSceneActivation(true);
    // Yielding the operation suspends the task until activation has finished; the steps below rely
    // on the new scene being there.
    co_yield self->operation_;

    // 7: the removals go.
    SceneLog::Info("done additive load of scene {0}", self->sceneName_);
    // Done between the two fades and after activation, so the old objects vanish while the
    // transition is up and the new scene is already in place.
    self->HandleRemovals();

    // 8: the transition's in-phase.
    if (SceneTransition* copy = self->copy_.Get()) {
        copy->LevelLoaded(engine::SceneManager::GetBuildIndexByName(self->sceneName_));
        SceneLog::Info("additive load of scene {0} will now handle transition {1}", self->sceneName_, copy->name());
        engine::Routine fadein = copy->WaitForFadein()();
        while (fadein.MoveNext()) co_yield fadein.Current();
    }

    // 9-10: the slot is free, the task is done.
    self->ReleasePendingSlot(true);
    SceneLog::Info("additive load of scene {0} will now invoke done", self->sceneName_);
    self->InvokeDone(TaskEnding::Done);
    SceneLog::Info("additive load of scene {0} has invoked done", self->sceneName_);
}

}  // namespace Zintar::SceneManager
