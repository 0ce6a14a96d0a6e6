#pragma once
// Loads a scene on top of the current one, as one task on the kernel's object:
//   1. pending-load arbitration as the full switch does ("setting pending load
//      to additive loader: {0}");
//   2. the engine's asynchronous additive load starts with activation held
//      back and priority 0;
//   3. while the progress is below the watermark: Cancel ends the task
//      Cancelled (only here), else a frame passes and the progress is read
//      (a drop is noticed as "time travel ...");
//   4. at the watermark the progress becomes 1; one frame, then `delay` game seconds;
//   5. a copy of the transition plays its out-phase (not hooked to the manager);
//   6. activation is allowed and the load awaited;
//   7. the removals are destroyed;
//   8. the copy is told a level was loaded and its in-phase awaited;
//   9. the pending slot is released; 10. the task ends Done.
// One ending is reported; whatever it is, a slot this task still holds is released.
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "contracts/presentation/ISceneManager.h"
#include "presentation/scenes/ISceneLoaderTask.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class AdditiveSceneLoaderTask final : public ISceneLoaderTask {
public:
    AdditiveSceneLoaderTask(SceneManager& sceneManager, std::string sceneName, float additiveLoaderWatermark,
                            SceneTransition* sceneTransition, SceneObjectList removals, float delay);

    std::string SceneName() const override { return sceneName_; }

    using ControllerTask::Cancel;
    // Takes effect only while the load is held below the watermark.
    void Cancel() override { cancel_ = true; }
    // An additive load waits across frames: refused with an error line, ending Exception.
    TaskEnding Handle() override;

    // Destroys every removal that still exists, in order.
    void HandleRemovals();

    // The copy of the transition playing for this load; none before (or without one).
    SceneTransition* TransitionCopy() const;
    const std::shared_ptr<engine::AsyncOperation>& Operation() const { return operation_; }

protected:
    engine::Routine Controller() override;
    void InvokeDone(TaskEnding ending) override;

private:
    static engine::Routine Run(std::shared_ptr<AdditiveSceneLoaderTask> self);
    void ReleasePendingSlot(bool reportOthers);

    std::string sceneName_;
    engine::Ref<SceneTransition> sceneTransition_;
    SceneObjectList removals_;
    float delay_;
    float additiveLoaderWatermark_;
    bool cancel_ = false;
    engine::Ref<SceneManager> sceneManager_;
    std::shared_ptr<engine::AsyncOperation> operation_;
    float lastProgress_ = 0;
    engine::Ref<SceneTransition> copy_;
    bool reported_ = false;
};

}  // namespace Zintar::SceneManager
