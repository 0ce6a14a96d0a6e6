/*
 * Subscribes a call's handler before the start or cancel itself, so an ending reported within that
 * call still reaches the handler.
 */
#include "core/tasks/BaseTask.h"

namespace Zintar {

std::shared_ptr<ITask> BaseTask::Start(TaskResultHandler resultHandler, float timeout) {
    Done.Subscribe(std::move(resultHandler));
    return Start(timeout);
}

void BaseTask::Cancel(TaskResultHandler resultHandler) {
    Done.Subscribe(std::move(resultHandler));
    Cancel();
}

void BaseTask::InvokeDone(TaskEnding ending) {
    taskState_ = TaskState::Done;
    Done.Invoke(ending);
}

}  // namespace Zintar
