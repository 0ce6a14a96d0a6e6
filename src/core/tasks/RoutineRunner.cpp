/*
 * Forwards routines to a behaviour component on the context's scene object. The order matters:
 * Inject stores the object, PostConstruct locks it to add the behaviour, and only then can
 * routines be started or stopped.
 */
#include "core/tasks/RoutineRunner.h"

#include "foundation/debug/Debugger.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void RoutineRunner::Inject(ioc::Injector& in) {
    std::shared_ptr<ContextViewObject> view;
    in.Into(view);
    contextView = view->object;
}

void RoutineRunner::PostConstruct() {
    auto object = contextView.Lock();
    Debugger::Assert(object != nullptr, "RoutineRunner: the context's scene object is missing");
    behaviour_ = engine::Ref<RoutineRunnerBehaviour>(object->AddComponent<RoutineRunnerBehaviour>());
}

RoutineRunnerBehaviour& RoutineRunner::Behaviour() const {
    // Looked up on every call, since the behaviour can be destroyed with its scene object between
    // calls.
    auto* behaviour = behaviour_.Get();
    Debugger::Assert(behaviour != nullptr, "RoutineRunner: no behaviour to run routines on");
    return *behaviour;
}

engine::RoutineHandle RoutineRunner::StartRoutine(engine::Routine routine) {
    return Behaviour().StartCoroutine(std::move(routine));
}

void RoutineRunner::StopRoutine(const engine::RoutineHandle& handle) { Behaviour().StopCoroutine(handle); }

}  // namespace Zintar
