/*
 * Forwards the starting and stopping of routines to a behaviour placed on the context's scene
 * object. PostConstruct must run first, because both calls go through Behaviour(), which asserts
 * that the behaviour exists.
 */
#include "kernel/tasks/RoutineRunner.h"

#include "devtools/core/Debugger.h"

namespace Zintar {

void RoutineRunner::PostConstruct() {
    auto object = contextView.Lock();
    Debugger::Assert(object != nullptr, "RoutineRunner: the context's scene object is missing");
    _behaviour = engine::Ref<RoutineRunnerBehaviour>(object->AddComponent<RoutineRunnerBehaviour>());
}

RoutineRunnerBehaviour& RoutineRunner::Behaviour() const {
    // Looked up on each call, so a behaviour that has gone meanwhile is noticed.
    auto* behaviour = _behaviour.Get();
    Debugger::Assert(behaviour != nullptr, "RoutineRunner: no behaviour to run routines on");
    return *behaviour;
}

engine::RoutineHandle RoutineRunner::StartRoutine(engine::Routine routine) {
    return Behaviour().StartCoroutine(std::move(routine));
}

void RoutineRunner::StopRoutine(const engine::RoutineHandle& handle) { Behaviour().StopCoroutine(handle); }

}  // namespace Zintar
