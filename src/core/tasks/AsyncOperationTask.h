#pragma once
// A task over an engine asynchronous operation: Done at the first later step
// at which the operation is done; Timeout once `timeout` real seconds have
// passed (at its first step for a time-out of 0; negative: none). It runs on
// the kernel's object whichever factory made it, and cannot be cancelled.
#include <string>

#include "core/tasks/ControllerTask.h"
#include "core/tasks/ITaskFactory.h"

namespace Zintar {

class AsyncOperationTask final : public ControllerTask {
public:
    // The routine factory plays no part: the controller runs on the kernel's factory.
    AsyncOperationTask(engine::Ref<IRoutineFactory> routineFactory, AsyncOperationFactory operationFactory,
                       std::string name);
    AsyncOperationTask(engine::Ref<IRoutineFactory> routineFactory, std::shared_ptr<engine::AsyncOperation> operation,
                       std::string name);

    using ControllerTask::Cancel;
    // No effect: the task reports its ending when it finishes.
    void Cancel() override {}
    // Ends within the call: Done when the operation is already done, else
    // Timeout (an engine operation only advances across frames).
    TaskEnding Handle() override;
    // The operation's own progress (0 before it is made).
    float Progress() const override;

protected:
    engine::Routine Controller() override;
    // Reports only the first ending of a run: after a Timeout, the inner task's
    // Done that follows the routine's end is not passed on.
    void InvokeDone(TaskEnding ending) override;

private:
    class OperationRoutine;
    void MakeOperation();

    AsyncOperationFactory operationFactory_;
    std::shared_ptr<engine::AsyncOperation> operation_;
    bool reported_ = false;
};

}  // namespace Zintar
