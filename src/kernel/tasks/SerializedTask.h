#pragma once
// Runs its member tasks one after another, one frame apart, on a routine
// factory. The members' endings are not looked at; Cancel and the real-time
// deadline cancel the running member and end the sequence.
#include <cfloat>
#include <vector>

#include "kernel/tasks/IRoutineFactory.h"
#include "kernel/tasks/ITask.h"
#include "platform/engine/Object.h"

namespace Zintar {

class SerializedTask final : public ITask {
public:
    SerializedTask(engine::Ref<IRoutineFactory> routineFactory, std::vector<std::shared_ptr<ITask>> tasks);

    TaskState State() const override { return _state; }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
    // The time-out is real seconds; zero or less: none.
    std::shared_ptr<ITask> Start(float timeout) override;
    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
    void Cancel() override { _cancel = true; }
    void Cancel(TaskResultHandler resultHandler) override;
    // Runs every member to its end with its own Handle, in order, within the
    // call, then reports Done once.
    TaskEnding Handle() override;
    float StartTime() const override { return _startTime; }
    std::string Name() const override { return _name; }
    void Name(std::string name) override { _name = std::move(name); }
    // Not advanced: 0 throughout.
    float Progress() const override { return 0.0f; }

private:
    class Controller;

    std::vector<std::shared_ptr<ITask>> _tasks;
    engine::Ref<IRoutineFactory> _routineFactory;
    EventList<TaskEnding> Done;
    bool _cancel = false;
    float _startTime = 0.0f;
    float _timeout = 0.0f;
    float _deadLine = FLT_MAX;
    TaskState _state = TaskState::Ready;
    std::string _name = "serialized task";
};

}  // namespace Zintar
