#pragma once
// Waits a number of game seconds (the engine's timed wait, scaled), then a
// number of frames, then reports Done. It takes no time-out and cannot be cancelled.
#include "kernel/tasks/IRoutineFactory.h"
#include "kernel/tasks/ITask.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class WaitTask final : public ITask {
public:
    WaitTask(engine::Ref<IRoutineFactory> routineFactory, float seconds, int frames);

    TaskState State() const override { return _state; }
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
    float StartTime() const override { return _startTime; }
    std::string Name() const override { return _name; }
    void Name(std::string name) override { _name = std::move(name); }
    // Real time since the start over the seconds, at most 1 (1 without seconds).
    float Progress() const override;

private:
    class WaitRoutine;
    engine::Routine MakeRoutine();

    float _time;
    int _frames;
    engine::Ref<IRoutineFactory> _routineFactory;
    EventList<TaskEnding> Done;
    TaskState _state = TaskState::Ready;
    float _startTime = 0.0f;
    std::string _name;
};

}  // namespace Zintar
