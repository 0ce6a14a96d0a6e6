#pragma once
// A component that makes tasks on its own scene object: from routines,
// predicates and asynchronous operations, waits, and tasks that run other
// tasks in sequence or side by side. None of the tasks it returns is started.
// It is abstract: the kernel, the task queue, modules and scene controllers
// derive from it.
#include "core/tasks/ITaskFactory.h"
#include "core/tasks/RoutineFactory.h"

namespace Zintar {

class TaskFactory : public RoutineFactory, public virtual ITaskFactory {
public:
    using ExceptionHandling = TaskExceptionHandling;

    // Copied into the routine tasks made from enumerable actions.
    ExceptionHandling exceptionHandling = ExceptionHandling::ReportAsError;

    using ITaskFactory::FromEnumerableAction;

    // A routine task that calls the predicate at each step, from the first, and
    // reports Done at the first step at which it holds.
    std::shared_ptr<ITask> FromPredicate(std::function<bool()> predicate, std::string name) override;
    // An asynchronous-operation task with the empty name (it runs on the kernel's object).
    std::shared_ptr<ITask> FromAsyncOperation(AsyncOperationFactory operationFactory) override;
    std::shared_ptr<ITask> FromAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) override;
    // FromPredicate(always true, "NullTask"); on a task queue that enqueues it.
    std::shared_ptr<ITask> NullTask() override;
    std::shared_ptr<ITask> GetWaiter(float seconds, int frames) override;
    std::shared_ptr<ITask> Serialize(std::vector<std::shared_ptr<ITask>> tasks) override;
    // A routine task named "parallelization of {0} tasks" that starts every
    // member at its first step and reports Done once each has reported an ending.
    std::shared_ptr<ITask> Parallelize(std::vector<std::shared_ptr<ITask>> tasks) override;
    std::shared_ptr<ITask> FromEnumerableAction(EnumeratorFactory routineFactory) override;

protected:
    TaskFactory() = default;

    engine::Ref<IRoutineFactory> TasksRoutineFactory() override;
    TaskExceptionHandling TasksExceptionHandling() const override { return exceptionHandling; }
};

}  // namespace Zintar
