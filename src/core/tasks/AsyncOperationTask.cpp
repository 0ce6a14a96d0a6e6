/*
 * Runs an engine async operation as a task, polled over frames by a routine or checked once by
 * Handle. The routine makes the operation on its first step, then tests isDone and the time limit
 * on later ones. Controller and Handle both clear reported_, which lets InvokeDone pass on one
 * ending per run.
 */
#include "core/tasks/AsyncOperationTask.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Time.h"

namespace Zintar {

class AsyncOperationTask::OperationRoutine final : public engine::IRoutine {
public:
    explicit OperationRoutine(std::shared_ptr<AsyncOperationTask> task) : task_(std::move(task)) {}

    bool MoveNext() override {
        AsyncOperationTask& t = *task_;
        if (ended_) return false;
        if (first_) {
            first_ = false;
            t.startTime_ = engine::Time::realtimeSinceStartup();
            t.MakeOperation();
        } else if (t.operation_->isDone()) {
            ended_ = true;
            return false;
        }
        // A negative timeout_ sets no limit. On later steps isDone is tested first, so an
        // operation found finished at the limit does not time out.
        if (t.timeout_ >= 0 && engine::Time::realtimeSinceStartup() - t.startTime_ >= t.timeout_) {
            ended_ = true;
            t.InvokeDone(TaskEnding::Timeout);
            return false;
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    // Shared ownership keeps the task alive as long as its routine.
    std::shared_ptr<AsyncOperationTask> task_;
    bool first_ = true;
    bool ended_ = false;
    engine::YieldInstruction next_;
};

AsyncOperationTask::AsyncOperationTask(engine::Ref<IRoutineFactory>, AsyncOperationFactory operationFactory,
                                       std::string name)
    : operationFactory_(std::move(operationFactory)) {
    name_ = std::move(name);
}

AsyncOperationTask::AsyncOperationTask(engine::Ref<IRoutineFactory>, std::shared_ptr<engine::AsyncOperation> operation,
                                       std::string name)
    : operation_(std::move(operation)) {
    name_ = std::move(name);
}

// An operation already held is reused, so the factory is not called again once it has given one.
void AsyncOperationTask::MakeOperation() {
    if (!operation_ && operationFactory_) operation_ = operationFactory_();
    Debugger::Assert(operation_ != nullptr, "async operation task [" + name_ + "] has no operation");
}

engine::Routine AsyncOperationTask::Controller() {
    reported_ = false;
    return engine::Routine::Make<OperationRoutine>(std::static_pointer_cast<AsyncOperationTask>(Self()));
}

void AsyncOperationTask::InvokeDone(TaskEnding ending) {
    if (reported_) return;
    reported_ = true;
    ControllerTask::InvokeDone(ending);
}

// Does not wait: an operation unfinished at this moment ends as Timeout, whatever timeout_ says.
TaskEnding AsyncOperationTask::Handle() {
    reported_ = false;
    MakeOperation();
    const TaskEnding ending = operation_->isDone() ? TaskEnding::Done : TaskEnding::Timeout;
    InvokeDone(ending);
    return ending;
}

float AsyncOperationTask::Progress() const { return operation_ ? operation_->progress() : 0.0f; }

}  // namespace Zintar
