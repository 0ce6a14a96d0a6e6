#pragma once
// A task factory that runs queued tasks one at a time, in order. Its run loop
// starts when the component starts (autoStart) or on ManualStart and lives as
// long as its object. Entries that end at their first step run back to back
// within one frame; a failed, timed-out or cancelled entry is followed by the
// next. Only the pending list is locked, never while an entry runs.
#include <deque>
#include <mutex>

#include "core/tasks/ITaskQueue.h"
#include "core/tasks/RoutineTask.h"
#include "core/tasks/TaskFactory.h"

namespace Zintar {

class TaskQueue : public TaskFactory, public virtual ITaskQueue {
public:
    // An entry: a routine task with the time-out the queue starts it with.
    class QueueTask final : public RoutineTask {
    public:
        QueueTask(engine::Ref<IRoutineFactory> factory, std::shared_ptr<IEnumerableAction> action)
            : RoutineTask(std::move(factory), std::move(action)) {}
        // -1 (none) unless the entry was made by Parallelize.
        float RequestedTimeout = -1.0f;
    };

    // Set on the template; when true the run loop starts with the component.
    bool autoStart = true;

    using ITaskQueue::Enqueue;
    using ITaskQueue::Parallelize;
    using TaskFactory::FromEnumerableAction;

    bool Active() const override { return active_; }
    // False delays the next entry by one frame; it does not hold the queue.
    void Active(bool active) override { active_ = active; }
    // Calls ManualStart when autoStart is set; the engine calls it when the component starts.
    void Start() override;
    void HandleAll() override;
    std::shared_ptr<ITask> Enqueue(std::function<void()> action, std::string name) override;
    std::shared_ptr<ITask> Enqueue(EnumeratorFactory routineFactory, std::string name) override;
    std::shared_ptr<ITask> Enqueue(std::shared_ptr<IEnumerableAction> action) override;
    std::shared_ptr<ITask> Parallelize(std::function<bool()> predicate, float timeout, std::string name) override;
    // Pending entries plus the one being run.
    int Count() const override;
    HandlerId SubscribeQueueEmpty(std::function<void()> handler) override { return QueueEmpty.Subscribe(std::move(handler)); }
    void UnsubscribeQueueEmpty(HandlerId id) override { QueueEmpty.Unsubscribe(id); }
    // Enqueues a wait for the predicate (no time-out) and returns the entry.
    std::shared_ptr<ITask> FromPredicate(std::function<bool()> predicate, std::string name) override;

    // Starts the run loop, unless it already runs (then logs a notice).
    virtual void ManualStart();

protected:
    void OnStart() override { Start(); }

private:
    class RunLoop;
    std::shared_ptr<ITask> Append(std::shared_ptr<QueueTask> task);
    std::shared_ptr<QueueTask> TakeOldest();

    std::deque<std::shared_ptr<QueueTask>> tasks_;
    mutable std::mutex lock_;
    bool running_ = false;
    bool active_ = true;
    std::shared_ptr<QueueTask> current_;
    EventList<> QueueEmpty;
};

}  // namespace Zintar
