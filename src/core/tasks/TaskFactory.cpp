/*
 * Builds tasks by wrapping work: predicates and parallel groups become enumerable actions, while
 * waits, asynchronous operations and sequences get task classes of their own, bound to this
 * component through TasksRoutineFactory. ParallelTasks is the one routine defined here; it starts
 * its members itself and then compares a shared count of endings with the size of its list.
 */
#include "core/tasks/TaskFactory.h"

#include <fmt/format.h>

#include "foundation/debug/Debugger.h"
#include "core/tasks/AsyncOperationTask.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/SerializedTask.h"
#include "core/tasks/WaitTask.h"

namespace Zintar {

namespace {

// Starts every member at its first step, counting one ending per member
// whatever it is; ends at the first step at which all have been counted.
class ParallelTasks final : public engine::IRoutine {
public:
    explicit ParallelTasks(std::vector<std::shared_ptr<ITask>> tasks) : tasks_(std::move(tasks)) {}
    bool MoveNext() override {
        if (first_) {
            first_ = false;
            // The handlers share ownership of the counter, so one that reports after this routine
            // is gone still has a valid place to count.
            auto ended = ended_;
            for (auto& task : tasks_) task->Start([ended](TaskEnding) { ++*ended; }, -1.0f);
        }
        // With three members of which two end inside Start, the first step compares 2 with 3 and
        // goes on waiting; an empty list compares 0 with 0 and ends at once.
        return *ended_ < tasks_.size();
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    std::vector<std::shared_ptr<ITask>> tasks_;
    std::shared_ptr<std::size_t> ended_ = std::make_shared<std::size_t>(0);
    bool first_ = true;
    engine::YieldInstruction next_;
};

}  // namespace

// Serialized and wait tasks lock this Ref when they are started, so the component must still exist
// then.
engine::Ref<IRoutineFactory> TaskFactory::TasksRoutineFactory() { return engine::Ref<IRoutineFactory>(this); }

std::shared_ptr<ITask> TaskFactory::FromPredicate(std::function<bool()> predicate, std::string name) {
    Debugger::Assert(static_cast<bool>(predicate), "FromPredicate: the predicate cannot be null!");
    return FromEnumerableAction(EnumerableAction::Create(
        [predicate] { return EnumerableAction::WaitForPredicate(predicate); }, EnumerableAction::UnknownIterations,
        std::move(name)));
}

std::shared_ptr<ITask> TaskFactory::FromAsyncOperation(AsyncOperationFactory operationFactory) {
    return std::make_shared<AsyncOperationTask>(TasksRoutineFactory(), std::move(operationFactory), std::string());
}

std::shared_ptr<ITask> TaskFactory::FromAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) {
    return std::make_shared<AsyncOperationTask>(TasksRoutineFactory(), std::move(operation), std::string());
}

std::shared_ptr<ITask> TaskFactory::NullTask() {
    // The predicate holds at the first step, so the wait ends there. The call is virtual, so a
    // derived factory's FromPredicate decides which task results.
    return FromPredicate([] { return true; }, "NullTask");
}

std::shared_ptr<ITask> TaskFactory::GetWaiter(float seconds, int frames) {
    return std::make_shared<WaitTask>(TasksRoutineFactory(), seconds, frames);
}

std::shared_ptr<ITask> TaskFactory::Serialize(std::vector<std::shared_ptr<ITask>> tasks) {
    for (const auto& task : tasks) Debugger::Assert(task != nullptr, "Serialize: a task cannot be null!");
    return std::make_shared<SerializedTask>(TasksRoutineFactory(), std::move(tasks));
}

std::shared_ptr<ITask> TaskFactory::Parallelize(std::vector<std::shared_ptr<ITask>> tasks) {
    for (const auto& task : tasks) Debugger::Assert(task != nullptr, "Parallelize: a task cannot be null!");
    const int count = static_cast<int>(tasks.size());
    // The lambda keeps its own copy of the list and each routine made from it copies the list
    // again, but the member tasks themselves are shared.
    auto action = EnumerableAction::Create(
        [tasks] { return engine::Routine::Make<ParallelTasks>(tasks); }, count,
        fmt::format("parallelization of {} tasks", count));
    return FromEnumerableAction(std::move(action));
}

std::shared_ptr<ITask> TaskFactory::FromEnumerableAction(EnumeratorFactory routineFactory) {
    return FromEnumerableAction(EnumerableAction::Create(std::move(routineFactory)));
}

}  // namespace Zintar
