#pragma once
// Routines for injected objects that are not components: they run on a
// RoutineRunnerBehaviour that the runner adds to the IoC context's scene
// object in its post-construction step.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
    virtual void StopRoutine(const engine::RoutineHandle& handle) = 0;
};

// The scene object of an IoC context, as its table binds it for injection.
struct ContextViewObject {
    engine::Ref<engine::SceneObject> object;
};

// An empty component: it only carries routines.
class RoutineRunnerBehaviour final : public engine::Component {};

class RoutineRunner : public IRoutineRunner {
public:
    // The scene object of the IoC context; injected before PostConstruct.
    engine::Ref<engine::SceneObject> contextView;

    void Inject(ioc::Injector& in);

    // Adds the behaviour to the context's object and keeps it.
    void PostConstruct();
    // Both fail the assert until PostConstruct has run (or once the behaviour is gone).
    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void StopRoutine(const engine::RoutineHandle& handle) override;

private:
    RoutineRunnerBehaviour& Behaviour() const;
    engine::Ref<RoutineRunnerBehaviour> behaviour_;
};

}  // namespace Zintar
