#pragma once
// Waits a number of game seconds (the engine's timed wait, scaled), then a
// number of frames, then reports Done. It takes no time-out and cannot be cancelled.
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITask.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class WaitTask final : public ITask {
public:
    WaitTask(engine::Ref<IRoutineFactory> routineFactory, float seconds, int frames);

    TaskState State() const override { return state_; }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
    // The time-out is not used.
    std::shared_ptr<ITask> Start(float timeout) override;
    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
    // No effect: the task reports Done when its wait is over.
    void Cancel() override {}
    // Only subscribes the handler.
    void Cancel(TaskResultHandler resultHandler) override { Done.Subscribe(std::move(resultHandler)); }
    // Runs the wait routine to its end within the call, waiting for nothing.
    TaskEnding Handle() override;
    float StartTime() const override { return startTime_; }
    std::string Name() const override { return name_; }
    void Name(std::string name) override { name_ = std::move(name); }
    // Real time since the start over the seconds, at most 1 (1 without seconds).
    float Progress() const override;

private:
    class WaitRoutine;
    engine::Routine MakeRoutine();

    float time_;
    int frames_;
    engine::Ref<IRoutineFactory> routineFactory_;
    EventList<TaskEnding> Done;
    TaskState state_ = TaskState::Ready;
    float startTime_ = 0.0f;
    std::string name_;
};

}  // namespace Zintar
