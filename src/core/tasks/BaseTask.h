#pragma once
// Abstract base of tasks that keep their state, start time, name and progress
// in fields; concrete tasks define Start(timeout), Cancel() and Handle().
#include <string>

#include "core/tasks/ITask.h"

namespace Zintar {

class BaseTask : public ITask {
public:
    TaskState State() const override { return taskState_; }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
    std::shared_ptr<ITask> Start(float timeout) override = 0;
    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
    void Cancel() override = 0;
    void Cancel(TaskResultHandler resultHandler) override;
    TaskEnding Handle() override = 0;
    float StartTime() const override { return startTime_; }
    std::string Name() const override { return name_; }
    void Name(std::string name) override { name_ = std::move(name); }
    float Progress() const override { return progress_; }

protected:
    // Sets the state to Done, then raises Done: subscribers that read State see Done.
    // It does not guard against a second call; each subclass calls it once per run.
    virtual void InvokeDone(TaskEnding ending);

    TaskState taskState_ = TaskState::Ready;
    float startTime_ = 0.0f;
    std::string name_;
    float progress_ = 0.0f;

private:
    EventList<TaskEnding> Done;
};

}  // namespace Zintar
