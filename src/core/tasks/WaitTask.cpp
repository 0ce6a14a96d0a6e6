/*
 * Yields one timed wait and then single frames from a routine whose fields remember how far it has
 * come, and finally reports Done. Start gives such a routine to the factory; Handle makes its own
 * and steps it without reading Current, so the waits are skipped. The routine holds the task by
 * shared pointer and sets its final state in both cases.
 */
#include "core/tasks/WaitTask.h"

#include <algorithm>

#include "foundation/debug/Debugger.h"
#include "platform/engine/Time.h"

namespace Zintar {

class WaitTask::WaitRoutine final : public engine::IRoutine {
public:
    explicit WaitRoutine(std::shared_ptr<WaitTask> task) : task_(std::move(task)) {}

    bool MoveNext() override {
        WaitTask& t = *task_;
        if (ended_) return false;
        if (!timeWaited_) {
            timeWaited_ = true;
            if (t.time_ > 0) {
                current_ = engine::WaitForSeconds(t.time_);
                return true;
            }
        }
        // For 2 seconds and 3 frames, step 1 yields the timed wait, steps 2 to 4 yield a frame
        // each and step 5 reports Done.
        if (framesWaited_ < t.frames_) {
            ++framesWaited_;
            // Replaces the timed wait left in current_, which would otherwise be yielded again for
            // each frame.
            current_ = engine::YieldInstruction();
            return true;
        }
        ended_ = true;
        // Set before the handlers run, so they already see the state as Done.
        t.state_ = TaskState::Done;
        t.Done.Invoke(TaskEnding::Done);
        return false;
    }
    const engine::YieldInstruction& Current() const override { return current_; }

private:
    std::shared_ptr<WaitTask> task_;
    engine::YieldInstruction current_;
    bool timeWaited_ = false;
    int framesWaited_ = 0;
    bool ended_ = false;
};

WaitTask::WaitTask(engine::Ref<IRoutineFactory> routineFactory, float seconds, int frames)
    : time_(seconds), frames_(frames), routineFactory_(std::move(routineFactory)) {}

engine::Routine WaitTask::MakeRoutine() {
    return engine::Routine::Make<WaitRoutine>(std::static_pointer_cast<WaitTask>(Self()));
}

std::shared_ptr<ITask> WaitTask::Start(TaskResultHandler resultHandler, float timeout) {
    Done.Subscribe(std::move(resultHandler));
    return Start(timeout);
}

std::shared_ptr<ITask> WaitTask::Start(float) {
    state_ = TaskState::Started;
    startTime_ = engine::Time::realtimeSinceStartup();
    auto factory = routineFactory_.Lock();
    Debugger::Assert(factory != nullptr, "the routine factory of wait task [" + name_ + "] is gone");
    auto self = std::static_pointer_cast<WaitTask>(Self());
    factory->StartRoutine([self] { return self->MakeRoutine(); });
    return self;
}

TaskEnding WaitTask::Handle() {
    state_ = TaskState::Started;
    engine::Routine routine = MakeRoutine();
    while (routine.MoveNext()) {
    }
    return TaskEnding::Done;
}

float WaitTask::Progress() const {
    if (time_ <= 0) return 1.0f;
    // Half a second into a 2-second wait this gives 0.25; the frames are not counted.
    return std::min(1.0f, (engine::Time::realtimeSinceStartup() - startTime_) / time_);
}

}  // namespace Zintar
