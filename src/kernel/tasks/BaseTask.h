#pragma once
// Abstract base of tasks that keep their state, start time, name and progress
// in fields; concrete tasks define Start(timeout), Cancel() and Handle().
#include <string>

#include "kernel/tasks/ITask.h"

namespace Zintar {

class BaseTask : public ITask {
public:
    TaskState State() const override { return _taskState; }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
    std::shared_ptr<ITask> Start(float timeout) override = 0;
    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
    void Cancel() override = 0;
    void Cancel(TaskResultHandler resultHandler) override;
    TaskEnding Handle() override = 0;
    float StartTime() const override { return _startTime; }
    std::string Name() const override { return _name; }
    void Name(std::string name) override { _name = std::move(name); }
    float Progress() const override { return _progress; }

protected:
    // Sets the state to Done, then raises Done: subscribers that read State see Done.
    // It does not guard against a second call; each subclass calls it once per run.
    virtual void InvokeDone(TaskEnding ending);

    TaskState _taskState = TaskState::Ready;
    float _startTime = 0.0f;
    std::string _name;
    float _progress = 0.0f;

private:
    EventList<TaskEnding> Done;
};

}  // namespace Zintar
