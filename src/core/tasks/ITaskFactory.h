#pragma once
// Task construction and composition. No task returned here is started.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tasks/IEnumerableAction.h"
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITask.h"
#include "core/tasks/RoutineTask.h"
#include "core/tasks/TaskExceptionHandling.h"
#include "platform/engine/AsyncOperation.h"

namespace Zintar {

using AsyncOperationFactory = std::function<std::shared_ptr<engine::AsyncOperation>()>;

class ITaskFactory {
public:
    virtual ~ITaskFactory() = default;

    virtual std::shared_ptr<ITask> FromPredicate(std::function<bool()> predicate, std::string name) = 0;
    virtual std::shared_ptr<ITask> FromAsyncOperation(AsyncOperationFactory operationFactory) = 0;
    virtual std::shared_ptr<ITask> FromAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) = 0;
    // A new task on each read.
    virtual std::shared_ptr<ITask> NullTask() = 0;
    virtual std::shared_ptr<ITask> GetWaiter(float seconds, int frames) = 0;
    virtual std::shared_ptr<ITask> Serialize(std::vector<std::shared_ptr<ITask>> tasks) = 0;
    virtual std::shared_ptr<ITask> Parallelize(std::vector<std::shared_ptr<ITask>> tasks) = 0;
    virtual std::shared_ptr<ITask> FromEnumerableAction(EnumeratorFactory routineFactory) = 0;

    // A routine task over the action, stepped on this factory's object, with the
    // factory's exception policy. (A template cannot be virtual; it is built
    // from the two accessors below.)
    template <class T>
    std::shared_ptr<ITaskOf<T>> FromEnumerableAction(std::shared_ptr<IEnumerableActionOf<T>> action) {
        auto task = std::make_shared<RoutineTaskOf<T>>(TasksRoutineFactory(), std::move(action));
        task->ExceptionHandling = TasksExceptionHandling();
        return task;
    }
    std::shared_ptr<ITaskOf<std::any>> FromEnumerableAction(std::shared_ptr<IEnumerableAction> action) {
        return FromEnumerableAction<std::any>(std::shared_ptr<IEnumerableActionOf<std::any>>(std::move(action)));
    }

protected:
    // The routine factory that steps the tasks made here, and the policy they get.
    virtual engine::Ref<IRoutineFactory> TasksRoutineFactory() = 0;
    virtual TaskExceptionHandling TasksExceptionHandling() const = 0;
};

}  // namespace Zintar
