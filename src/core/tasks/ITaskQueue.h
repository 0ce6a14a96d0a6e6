#pragma once
// A task factory that also runs tasks one at a time, in the order queued.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "core/tasks/ITaskFactory.h"

namespace Zintar {

class ITaskQueue : public virtual ITaskFactory {
public:
    virtual bool Active() const = 0;
    virtual void Active(bool active) = 0;
    virtual void Start() = 0;
    // Runs every pending entry to its end at once (oldest first), then raises QueueEmpty once.
    virtual void HandleAll() = 0;
    virtual std::shared_ptr<ITask> Enqueue(std::function<void()> action, std::string name) = 0;
    virtual std::shared_ptr<ITask> Enqueue(EnumeratorFactory routineFactory, std::string name) = 0;
    virtual std::shared_ptr<ITask> Enqueue(std::shared_ptr<IEnumerableAction> action) = 0;
    // An entry that holds the queue until the predicate returns true (or, for a
    // time-out above zero, that much game time has passed).
    virtual std::shared_ptr<ITask> Parallelize(std::function<bool()> predicate, float timeout, std::string name) = 0;
    virtual int Count() const = 0;
    virtual HandlerId SubscribeQueueEmpty(std::function<void()> handler) = 0;
    virtual void UnsubscribeQueueEmpty(HandlerId id) = 0;

    using ITaskFactory::Parallelize;

    // A lambda converts to both callable types above; pick by what it returns.
    template <class F>
        requires std::invocable<F&> && (!std::is_same_v<std::decay_t<F>, std::function<void()>>) &&
                 (!std::is_same_v<std::decay_t<F>, EnumeratorFactory>)
    std::shared_ptr<ITask> Enqueue(F callable, std::string name) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, engine::Routine>)
            return Enqueue(EnumeratorFactory(std::move(callable)), std::move(name));
        else
            return Enqueue(std::function<void()>(std::move(callable)), std::move(name));
    }
};

}  // namespace Zintar
