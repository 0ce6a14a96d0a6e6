/*
 * Steps through a list of tasks from one routine, which starts a member, watches its ending flag
 * and then moves on. Start only records the time and deadline and hands the factory a Controller;
 * cancelling only raises cancel_, which the Controller reads in one of its steps. Handle bypasses
 * the routine and runs the members in place. Both ways invoke the Done handlers before state_
 * becomes Done.
 */
#include "core/tasks/SerializedTask.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace Zintar {

class SerializedTask::Controller final : public engine::IRoutine {
public:
    explicit Controller(std::shared_ptr<SerializedTask> task) : task_(std::move(task)) {}

    bool MoveNext() override {
        SerializedTask& t = *task_;
        if (ended_) return false;
        if (first_) {
            first_ = false;
            t.state_ = TaskState::Started;
            return NextMember();
        }
        if (*finished_) return NextMember();
        return Watch();
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    bool NextMember() {
        SerializedTask& t = *task_;
        if (next_index_ >= t.tasks_.size()) return End(TaskEnding::Done, nullptr);
        current_ = t.tasks_[next_index_++];
        finished_ = std::make_shared<bool>(false);
        // Each member gets its own flag and the handler shares ownership of it, so a late ending
        // of an earlier member cannot mark the current one as finished.
        auto finished = finished_;
        current_->Start([finished](TaskEnding) { *finished = true; }, -1.0f);
        return Watch();
    }

    // One frame separates consecutive members, even when a member ends at once.
    bool Watch() {
        SerializedTask& t = *task_;
        // Tested before cancel and deadline, so a member that has ended is not cancelled.
        // Returning true spends a frame; the next step starts the following member or ends the
        // sequence.
        if (*finished_) return true;
        if (t.cancel_) return End(TaskEnding::Cancelled, current_);
        if (engine::Time::realtimeSinceStartup() > t.deadLine_) return End(TaskEnding::Timeout, current_);
        return true;
    }

    bool End(TaskEnding ending, const std::shared_ptr<ITask>& member) {
        SerializedTask& t = *task_;
        ended_ = true;
        if (member) member->Cancel();
        t.Done.Invoke(ending);
        t.state_ = TaskState::Done;
        return false;
    }

    std::shared_ptr<SerializedTask> task_;
    std::shared_ptr<ITask> current_;
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
    std::size_t next_index_ = 0;
    bool first_ = true;
    bool ended_ = false;
    engine::YieldInstruction next_;
};

SerializedTask::SerializedTask(engine::Ref<IRoutineFactory> routineFactory, std::vector<std::shared_ptr<ITask>> tasks)
    : tasks_(std::move(tasks)), routineFactory_(std::move(routineFactory)) {
    for (const auto& task : tasks_) Debugger::Assert(task != nullptr, "a serialized task's member cannot be null!");
}

std::shared_ptr<ITask> SerializedTask::Start(TaskResultHandler resultHandler, float timeout) {
    Done.Subscribe(std::move(resultHandler));
    return Start(timeout);
}

std::shared_ptr<ITask> SerializedTask::Start(float timeout) {
    timeout_ = timeout;
    startTime_ = engine::Time::realtimeSinceStartup();
    // Started at 100 s with a time-out of 5, the deadline is 105; with 0 or less, deadLine_ is
    // left as it is, initially FLT_MAX.
    if (timeout > 0) deadLine_ = startTime_ + timeout;
    auto self = std::static_pointer_cast<SerializedTask>(Self());
    auto factory = routineFactory_.Lock();
    Debugger::Assert(factory != nullptr, "the routine factory of serialized task [" + name_ + "] is gone");
    // The captured pointer, and then the Controller's copy, keep the task alive while its routine
    // exists.
    factory->StartRoutine([self] { return engine::Routine::Make<Controller>(self); });
    return self;
}

void SerializedTask::Cancel(TaskResultHandler resultHandler) {
    Done.Subscribe(std::move(resultHandler));
    Cancel();
}

TaskEnding SerializedTask::Handle() {
    state_ = TaskState::Started;
    startTime_ = engine::Time::realtimeSinceStartup();
    // Neither cancel_ nor the deadline is looked at here, and what the members return is dropped.
    for (auto& task : tasks_) task->Handle();
    Done.Invoke(TaskEnding::Done);
    state_ = TaskState::Done;
    return TaskEnding::Done;
}

}  // namespace Zintar
