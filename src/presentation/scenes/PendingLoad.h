#pragma once
// The opening every scene loader task shares: it takes the manager's
// pending-load slot, so that one load runs at a time. A task for the scene
// already pending gives way ("{0}: pending request for the same scene ({1});
// ending operation", Notice); otherwise the task logs its setting line
// (Debug), takes the slot and waits for the task it displaced ("{0}: waiting
// on loader {1}..." and "{0}: waiting on loader {1} done!", Notice).
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "presentation/scenes/ISceneLoaderTask.h"

namespace Zintar::SceneManager {

class SceneManager;

enum class PendingLoadOutcome {
    Waiting,    // the routine has not ended yet
    Taken,      // the slot is the task's; go on loading
    SameScene,  // another task loads the same scene; end Done
    NoManager,  // the manager is gone (logged); end Exception
};

// Stepped by the task's own routine; `outcome` is set when it ends.
// `settingLine` is the whole Debug line logged before the slot is taken.
engine::Routine TakePendingLoad(engine::Ref<SceneManager> manager, std::shared_ptr<ISceneLoaderTask> task,
                                std::string settingLine, std::shared_ptr<PendingLoadOutcome> outcome);

}  // namespace Zintar::SceneManager
