#pragma once
// The task contract: an operation that is started with a result handler and a
// time-out, advances over later frames on the main thread and reports exactly
// one TaskEnding through Done, once per run. Tasks are shared objects (make
// them with std::make_shared): Start returns the task itself, and routines
// that step a task keep it alive while it runs.
#include <functional>
#include <memory>
#include <string>

#include "core/tasks/EventList.h"
#include "core/tasks/TaskEnding.h"

namespace Zintar {

using TaskResultHandler = std::function<void(TaskEnding)>;

class IProgress {
public:
    virtual ~IProgress() = default;
    // Estimate of completion, by convention from 0 to 1.
    virtual float Progress() const = 0;
};

class ITask : public virtual IProgress, public std::enable_shared_from_this<ITask> {
public:
    ~ITask() override = default;

    virtual TaskState State() const = 0;
    // Adds the handler to Done, then starts as Start(timeout). Returns the task.
    virtual std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) = 0;
    // A time-out of zero or less means none, unless a task type says otherwise.
    virtual std::shared_ptr<ITask> Start(float timeout) = 0;
    virtual HandlerId SubscribeDone(TaskResultHandler handler) = 0;
    virtual void UnsubscribeDone(HandlerId id) = 0;
    // Asks the task to stop; it then reports Cancelled (at its next step for
    // frame-stepped tasks). Task types that cannot be stopped ignore it.
    virtual void Cancel() = 0;
    virtual void Cancel(TaskResultHandler resultHandler) = 0;
    // Runs the task to its end within the call and returns the ending.
    virtual TaskEnding Handle() = 0;
    // Seconds on the clock that each task type names.
    virtual float StartTime() const = 0;
    virtual std::string Name() const = 0;
    virtual void Name(std::string name) = 0;

protected:
    std::shared_ptr<ITask> Self() { return shared_from_this(); }
};

// A task with a result of type T.
template <class T>
class ITaskOf : public virtual ITask {
public:
    using ResultHandler = std::function<void(const T&)>;
    virtual T Result() const = 0;
    virtual HandlerId SubscribeResultSet(ResultHandler handler) = 0;
    virtual void UnsubscribeResultSet(HandlerId id) = 0;
};

}  // namespace Zintar
