#pragma once
// Runs its member tasks one after another, one frame apart, on a routine
// factory. The members' endings are not looked at; Cancel and the real-time
// deadline cancel the running member and end the sequence.
#include <cfloat>
#include <vector>

#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITask.h"
#include "platform/engine/Object.h"

namespace Zintar {

class SerializedTask final : public ITask {
public:
    SerializedTask(engine::Ref<IRoutineFactory> routineFactory, std::vector<std::shared_ptr<ITask>> tasks);

    TaskState State() const override { return state_; }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
    // The time-out is real seconds; zero or less: none.
    std::shared_ptr<ITask> Start(float timeout) override;
    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
    void Cancel() override { cancel_ = true; }
    void Cancel(TaskResultHandler resultHandler) override;
    // Runs every member to its end with its own Handle, in order, within the
    // call, then reports Done once.
    TaskEnding Handle() override;
    float StartTime() const override { return startTime_; }
    std::string Name() const override { return name_; }
    void Name(std::string name) override { name_ = std::move(name); }
    // Not advanced: 0 throughout.
    float Progress() const override { return 0.0f; }

private:
    class Controller;

    std::vector<std::shared_ptr<ITask>> tasks_;
    engine::Ref<IRoutineFactory> routineFactory_;
    EventList<TaskEnding> Done;
    bool cancel_ = false;
    float startTime_ = 0.0f;
    float timeout_ = 0.0f;
    float deadLine_ = FLT_MAX;
    TaskState state_ = TaskState::Ready;
    std::string name_ = "serialized task";
};

}  // namespace Zintar
