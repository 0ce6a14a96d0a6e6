/*
 * Waits by stepping a routine that yields one timed wait and then single frames. Start gives the
 * routine to the factory, while Handle drains it in a loop; each run gets its own WaitRoutine, so
 * its counters start at zero.
 */
#include "kernel/tasks/WaitTask.h"

#include <algorithm>

#include "devtools/core/Debugger.h"
#include "platform/engine/Time.h"

namespace Zintar {

class WaitTask::WaitRoutine final : public engine::IRoutine {
public:
    explicit WaitRoutine(std::shared_ptr<WaitTask> task) : task_(std::move(task)) {}

    // With 2 seconds and 3 frames, the first call yields the timed wait, the next three yield a
    // frame each, and the fifth reports Done and returns false.
    bool MoveNext() override {
        WaitTask& t = *task_;
        if (ended_) return false;
        if (!timeWaited_) {
            timeWaited_ = true;
            if (t._time > 0) {
                current_ = engine::WaitForSeconds(t._time);
                return true;
            }
        }
        if (framesWaited_ < t._frames) {
            ++framesWaited_;
            // Replaces the timed wait; otherwise Current would hand it out again for each frame.
            current_ = engine::YieldInstruction();
            return true;
        }
        ended_ = true;
        // Set before the event, so handlers that read State see Done.
        t._state = TaskState::Done;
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
    : _time(seconds), _frames(frames), _routineFactory(std::move(routineFactory)) {}

engine::Routine WaitTask::MakeRoutine() {
    return engine::Routine::Make<WaitRoutine>(std::static_pointer_cast<WaitTask>(Self()));
}

std::shared_ptr<ITask> WaitTask::Start(TaskResultHandler resultHandler, float timeout) {
    Done.Subscribe(std::move(resultHandler));
    return Start(timeout);
}

std::shared_ptr<ITask> WaitTask::Start(float) {
    _state = TaskState::Started;
    _startTime = engine::Time::realtimeSinceStartup();
    auto factory = _routineFactory.Lock();
    Debugger::Assert(factory != nullptr, "the routine factory of wait task [" + _name + "] is gone");
    auto self = std::static_pointer_cast<WaitTask>(Self());
    factory->StartRoutine([self] { return self->MakeRoutine(); });
    return self;
}

TaskEnding WaitTask::Handle() {
    _state = TaskState::Started;
    engine::Routine routine = MakeRoutine();
    while (routine.MoveNext()) {
    }
    return TaskEnding::Done;
}

float WaitTask::Progress() const {
    // Also avoids dividing by zero. Otherwise, 1 real second into a 4-second wait gives 0.25;
    // frames are not counted, so 1 can be reached before Done.
    if (_time <= 0) return 1.0f;
    return std::min(1.0f, (engine::Time::realtimeSinceStartup() - _startTime) / _time);
}

}  // namespace Zintar
