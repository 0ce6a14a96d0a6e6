#include "core/tasks/ControllerTask.h"

#include "foundation/debug/Debugger.h"
#include "core/tasks/KernelTaskFactory.h"
#include "platform/engine/Time.h"

namespace Zintar {

ControllerTask::ControllerTask() : taskFactory_(KernelTaskFactory::Get()) {}

ControllerTask::ControllerTask(engine::Ref<ITaskFactory> taskFactory) : taskFactory_(std::move(taskFactory)) {
    Debugger::Assert(static_cast<bool>(taskFactory_), "a controller task needs a task factory");
}

std::shared_ptr<ITask> ControllerTask::Start(float timeout) {
    timeout_ = timeout;
    startTime_ = engine::Time::realtimeSinceStartup();
    InvokeStarting();
    auto self = std::static_pointer_cast<ControllerTask>(Self());
    auto factory = taskFactory_.Lock();
    Debugger::Assert(factory != nullptr, "the task factory of controller task [" + name_ + "] is gone");
    // The factory calls Controller when the inner task starts, so the subclass's
    // override is what runs. The controller keeps no reference to the inner task.
    auto inner = factory->FromEnumerableAction(EnumeratorFactory([self] { return self->Controller(); }));
    inner->Start([self](TaskEnding ending) { self->InvokeDone(ending); }, timeout);
    return self;
}

TaskEnding ControllerTask::Handle() {
    engine::Routine routine = Controller();
    while (routine.MoveNext()) {
    }
    InvokeDone(TaskEnding::Done);
    return TaskEnding::Done;
}

void ControllerTask::InvokeStarting() {
    taskState_ = TaskState::Started;
    Starting.Invoke();
}

}  // namespace Zintar
