#pragma once
// Base of tasks whose work is a routine of their own (Controller). Start runs
// that routine as an inner task of the task factory and reports the inner
// task's ending as its own; Handle steps a fresh routine to its end at once.
// Cancelling is left to each subclass.
#include "core/tasks/BaseTask.h"
#include "core/tasks/ITaskFactory.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class ControllerTask : public BaseTask {
public:
    using BaseTask::Cancel;
    using BaseTask::Start;

    HandlerId SubscribeStarting(std::function<void()> handler) { return Starting.Subscribe(std::move(handler)); }
    void UnsubscribeStarting(HandlerId id) { Starting.Unsubscribe(id); }

    std::shared_ptr<ITask> Start(float timeout) override;
    TaskEnding Handle() override;

protected:
    // Runs on the kernel's task factory (KernelTaskFactory).
    ControllerTask();
    explicit ControllerTask(engine::Ref<ITaskFactory> taskFactory);

    // A fresh routine that does the task's work.
    virtual engine::Routine Controller() = 0;
    // Sets the state to Started, then raises Starting.
    void InvokeStarting();

    float timeout_ = 0.0f;

private:
    EventList<> Starting;
    engine::Ref<ITaskFactory> taskFactory_;
};

}  // namespace Zintar
