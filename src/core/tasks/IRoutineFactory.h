#pragma once
// Starting routines on a scene object and waiting on tasks. Every operation
// returns the handle of the routine it started.
#include <memory>

#include "core/tasks/IEnumerableAction.h"
#include "core/tasks/ITask.h"
#include "platform/engine/YieldInstruction.h"

namespace Zintar {

class IRoutineFactory {
public:
    virtual ~IRoutineFactory() = default;

    // Calls the factory once and starts its routine; the first step runs inside
    // this call. An empty factory fails the assert "serialAction parameter cannot be null!".
    virtual engine::RoutineHandle StartRoutine(EnumeratorFactory enumeratorFactory) = 0;
    // Starts Run() of the action, with no result handler.
    virtual engine::RoutineHandle StartRoutine(std::shared_ptr<IEnumerableAction> enumerableAction) = 0;
    // A routine that waits for routine1 to end, then for routine2; it starts neither.
    virtual engine::RoutineHandle Concat(engine::RoutineHandle routine1, engine::RoutineHandle routine2) = 0;
    // StartWait(task, -1).
    virtual engine::RoutineHandle StartWait(std::shared_ptr<ITask> task) = 0;
    // Starts a routine that ends at the first frame check after the task has
    // ended, then starts the task with the time-out (its own, zero or less: none).
    virtual engine::RoutineHandle StartWait(std::shared_ptr<ITask> task, float timeout) = 0;
    // A routine that ends once the task's state is Done; it does not start the task.
    virtual engine::RoutineHandle Wait(std::shared_ptr<ITask> task) = 0;
    // The same, giving up once `timeout` real seconds have passed (at its first
    // check when zero or less).
    virtual engine::RoutineHandle Wait(std::shared_ptr<ITask> task, float timeout) = 0;
};

}  // namespace Zintar
