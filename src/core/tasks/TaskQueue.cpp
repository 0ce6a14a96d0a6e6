/*
 * Feeds queued entries one after another to a run loop that is stepped as a coroutine. The Enqueue
 * overloads, Parallelize and FromPredicate wrap their work as a QueueTask and pass it to Append;
 * TakeOldest moves the front entry into current_, and the loop starts it and waits for its ending
 * flag. lock_ guards the moves in and out of the list and is released before an entry runs.
 * HandleAll is a second consumer that empties the same list inside the call, without the run loop.
 */
#include "core/tasks/TaskQueue.h"

#include <fmt/format.h>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "core/tasks/EnumerableAction.h"

namespace Zintar {

class TaskQueue::RunLoop final : public engine::IRoutine {
public:
    explicit RunLoop(engine::Ref<TaskQueue> queue) : queue_(std::move(queue)) {}

    bool MoveNext() override {
        // Locked anew at each step, so the loop does not keep its queue alive between steps and
        // ends once the queue is gone.
        auto queue = queue_.Lock();
        if (!queue) return false;
        TaskQueue& q = *queue;
        switch (stage_) {
            case Stage::First:
                q.running_ = true;
                return Cycle(q, true);
            case Stage::AfterInactiveFrame:
                // Passing false skips the active test once; with true, a queue that stays inactive
                // would never get past this stage.
                return Cycle(q, false);
            case Stage::Idle:
                return Cycle(q, true);
            case Stage::Waiting:
                if (!*finished_) return true;
                q.current_.reset();
                return Cycle(q, true);
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    enum class Stage { First, AfterInactiveFrame, Idle, Waiting };

    // One or more cycles in this step, until one has to wait for a frame.
    bool Cycle(TaskQueue& q, bool testActive) {
        for (;;) {
            if (testActive && !q.active_) {
                stage_ = Stage::AfterInactiveFrame;
                return true;
            }
            testActive = true;
            auto entry = q.TakeOldest();
            if (!entry) {
                // Raised at each step that finds the list empty, so an idle queue raises it
                // repeatedly, not once.
                q.QueueEmpty.Invoke();
                stage_ = Stage::Idle;
                return true;
            }
            const std::string module = q.name();
            CoreLogger::LogInfo(module, "starting task...{}", entry->Name());
            finished_ = std::make_shared<bool>(false);
            auto finished = finished_;
            // Captured weakly so that the handler does not keep its own entry alive; if the entry
            // is gone, the log line shows an empty name and time 0.
            std::weak_ptr<QueueTask> weakEntry = entry;
            entry->Start(
                [finished, weakEntry, module](TaskEnding ending) {
                    auto e = weakEntry.lock();
                    CoreLogger::LogInfo(module, "done with task {}, result: {}, time: {}",
                                        e ? e->Name() : std::string(), ToString(ending),
                                        e ? e->DoneTime() : 0.0f);
                    *finished = true;
                },
                entry->RequestedTimeout);
            // The handler may already have run inside Start; the loop then takes the next entry in
            // the same step, so three such entries need only one step.
            if (!*finished) {
                stage_ = Stage::Waiting;
                return true;
            }
            q.current_.reset();
        }
    }

    engine::Ref<TaskQueue> queue_;
    Stage stage_ = Stage::First;
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
    engine::YieldInstruction next_;
};

std::shared_ptr<TaskQueue::QueueTask> TaskQueue::TakeOldest() {
    std::lock_guard<std::mutex> guard(lock_);
    if (tasks_.empty()) {
        current_.reset();
        return nullptr;
    }
    current_ = std::move(tasks_.front());
    tasks_.pop_front();
    return current_;
}

std::shared_ptr<ITask> TaskQueue::Append(std::shared_ptr<QueueTask> task) {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(task);
    return task;
}

void TaskQueue::Start() {
    if (autoStart) ManualStart();
}

void TaskQueue::ManualStart() {
    if (running_) {
        CoreLogger::LogNotice(name(), "TaskQueue.ManualStart called when queue already handling!");
        return;
    }
    StartCoroutine(engine::Routine::Make<RunLoop>(engine::Ref<TaskQueue>(this)));
}

void TaskQueue::HandleAll() {
    for (;;) {
        std::shared_ptr<QueueTask> entry;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (tasks_.empty()) break;
            entry = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The guard is released by now, so the entry can enqueue more work, which this loop then
        // runs too; one thread must not lock a std::mutex twice.
        entry->Handle();
    }
    QueueEmpty.Invoke();
}

std::shared_ptr<ITask> TaskQueue::Enqueue(std::shared_ptr<IEnumerableAction> action) {
    Debugger::Assert(action != nullptr, "Enqueue: the action cannot be null!");
    return Append(std::make_shared<QueueTask>(TasksRoutineFactory(), std::move(action)));
}

std::shared_ptr<ITask> TaskQueue::Enqueue(EnumeratorFactory routineFactory, std::string name) {
    Debugger::Assert(static_cast<bool>(routineFactory), "Enqueue: the routine factory cannot be null!");
    return Enqueue(EnumerableAction::Create(std::move(routineFactory), 1, std::move(name)));
}

std::shared_ptr<ITask> TaskQueue::Enqueue(std::function<void()> action, std::string name) {
    Debugger::Assert(static_cast<bool>(action), "Enqueue: the action cannot be null!");
    // The explicit type picks the routine overload: a bare lambda would also convert to
    // std::function<void()>, which may discard a result.
    return Enqueue(EnumeratorFactory([action] { return EnumerableAction::WrapAction(action); }), std::move(name));
}

std::shared_ptr<ITask> TaskQueue::Parallelize(std::function<bool()> predicate, float timeout, std::string name) {
    Debugger::Assert(static_cast<bool>(predicate), "Parallelize: the predicate cannot be null!");
    auto action = EnumerableAction::Create([predicate] { return EnumerableAction::WaitForPredicate(predicate); }, 1,
                                           std::move(name));
    auto task = std::make_shared<QueueTask>(TasksRoutineFactory(), std::move(action));
    // Set before Append, since the run loop can take the entry from then on. The time-out is
    // handed over only when the entry's turn comes.
    task->RequestedTimeout = timeout;
    return Append(std::move(task));
}

std::shared_ptr<ITask> TaskQueue::FromPredicate(std::function<bool()> predicate, std::string name) {
    Debugger::Assert(static_cast<bool>(predicate), "FromPredicate: the predicate cannot be null!");
    return Enqueue(EnumerableAction::Create([predicate] { return EnumerableAction::WaitForPredicate(predicate); },
                                            EnumerableAction::UnknownIterations, std::move(name)));
}

int TaskQueue::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Two pending entries and one in current_ give 3; an entry being run by HandleAll is in
    // neither place.
    return static_cast<int>(tasks_.size()) + (current_ ? 1 : 0);
}

}  // namespace Zintar
