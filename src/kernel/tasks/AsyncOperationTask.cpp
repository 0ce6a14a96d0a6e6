/*
 * Runs an engine async operation as a controller task. The routine from Controller makes the
 * operation on its first step and polls it on later ones. Endings reach InvokeDone from the inner
 * task and, on a time-out, from the routine itself, so _reported lets only the first of a run
 * through.
 */
#include "kernel/tasks/AsyncOperationTask.h"

#include "devtools/core/Debugger.h"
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
            // Replaces the time taken in Start, so the time-out counts from the first step instead
            // of from the call.
            t._startTime = engine::Time::realtimeSinceStartup();
            t.MakeOperation();
        } else if (t._operation->isDone()) {
            ended_ = true;
            return false;
        }
        // A negative time-out means none; zero ends the task on its first step, since 0 >= 0. An
        // operation found done above wins over a time-out reached in the same step.
        if (t._timeout >= 0 && engine::Time::realtimeSinceStartup() - t._startTime >= t._timeout) {
            ended_ = true;
            t.InvokeDone(TaskEnding::Timeout);
            return false;
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    std::shared_ptr<AsyncOperationTask> task_;
    bool first_ = true;
    bool ended_ = false;
    engine::YieldInstruction next_;
};

AsyncOperationTask::AsyncOperationTask(engine::Ref<IRoutineFactory>, AsyncOperationFactory operationFactory,
                                       std::string name)
    : _operationFactory(std::move(operationFactory)) {
    _name = std::move(name);
}

AsyncOperationTask::AsyncOperationTask(engine::Ref<IRoutineFactory>, std::shared_ptr<engine::AsyncOperation> operation,
                                       std::string name)
    : _operation(std::move(operation)) {
    _name = std::move(name);
}

void AsyncOperationTask::MakeOperation() {
    // An operation passed in, or kept from an earlier run, is used again; the factory is called
    // only when there is none.
    if (!_operation && _operationFactory) _operation = _operationFactory();
    Debugger::Assert(_operation != nullptr, "async operation task [" + _name + "] has no operation");
}

engine::Routine AsyncOperationTask::Controller() {
    _reported = false;
    return engine::Routine::Make<OperationRoutine>(std::static_pointer_cast<AsyncOperationTask>(Self()));
}

void AsyncOperationTask::InvokeDone(TaskEnding ending) {
    if (_reported) return;
    _reported = true;
    ControllerTask::InvokeDone(ending);
}

TaskEnding AsyncOperationTask::Handle() {
    _reported = false;
    MakeOperation();
    // Looks once and does not wait: an operation still running is reported as Timeout.
    const TaskEnding ending = _operation->isDone() ? TaskEnding::Done : TaskEnding::Timeout;
    InvokeDone(ending);
    return ending;
}

float AsyncOperationTask::Progress() const { return _operation ? _operation->progress() : 0.0f; }

}  // namespace Zintar
