#pragma once
// Starts routines on its own scene object and offers waits on tasks. Its
// creation step replaces the dispatcher's, so a plain RoutineFactory (and each
// subclass without a creation step of its own) runs no dispatch loop: entries
// posted to it never run.
#include <functional>

#include "core/tasks/FrameDispatcher.h"
#include "core/tasks/IRoutineFactory.h"

namespace Zintar {

class RoutineFactory : public FrameDispatcher, public virtual IRoutineFactory {
public:
    // The shared instance: when none is registered, or its object has been
    // destroyed, a new object that survives scene changes is made with a
    // RoutineFactory on it.
    static RoutineFactory& Instance();
    // Forgets the shared instance (the engine reset destroys its object).
    static void ResetForTests();

    engine::RoutineHandle StartRoutine(EnumeratorFactory enumeratorFactory) override;
    engine::RoutineHandle StartRoutine(std::shared_ptr<IEnumerableAction> enumerableAction) override;
    engine::RoutineHandle Concat(engine::RoutineHandle routine1, engine::RoutineHandle routine2) override;
    engine::RoutineHandle StartWait(std::shared_ptr<ITask> task) override;
    engine::RoutineHandle StartWait(std::shared_ptr<ITask> task, float timeout) override;
    engine::RoutineHandle Wait(std::shared_ptr<ITask> task) override;
    engine::RoutineHandle Wait(std::shared_ptr<ITask> task, float timeout) override;

protected:
    // Registers this component as the shared instance when there is none (or
    // the registered one's object is gone). Starts no dispatch loop.
    void OnCreate() override;

private:
    // Checks the predicate at the first step and then once per frame; ends when it holds.
    static engine::Routine WaitUntil(std::function<bool()> predicate);
    // The same, also ending once the real-time clock is no longer before start + timeout.
    static engine::Routine WaitUntil(std::function<bool()> predicate, float timeout);
};

}  // namespace Zintar
