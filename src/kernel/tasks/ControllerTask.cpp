#include "kernel/tasks/ControllerTask.h"

#include "devtools/core/Debugger.h"
#include "kernel/tasks/KernelTaskFactory.h"
#include "platform/engine/Time.h"

namespace Zintar {

ControllerTask::ControllerTask() : _taskFactory(KernelTaskFactory::Get()) {}

ControllerTask::ControllerTask(engine::Ref<ITaskFactory> taskFactory) : _taskFactory(std::move(taskFactory)) {
    Debugger::Assert(static_cast<bool>(_taskFactory), "a controller task needs a task factory");
}

std::shared_ptr<ITask> ControllerTask::Start(float timeout) {
    _timeout = timeout;
    _startTime = engine::Time::realtimeSinceStartup();
    InvokeStarting();
    auto self = std::static_pointer_cast<ControllerTask>(Self());
    auto factory = _taskFactory.Lock();
    Debugger::Assert(factory != nullptr, "the task factory of controller task [" + _name + "] is gone");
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
    _taskState = TaskState::Started;
    Starting.Invoke();
}

}  // namespace Zintar
