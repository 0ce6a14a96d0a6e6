#pragma once
// Routines for injected objects that are not components: they run on a
// RoutineRunnerBehaviour that the runner adds to the IoC context's scene
// object in its post-construction step.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
    virtual void StopRoutine(const engine::RoutineHandle& handle) = 0;
};

// An empty component: it only carries routines.
class RoutineRunnerBehaviour final : public engine::Component {};

class RoutineRunner : public IRoutineRunner {
public:
    // The scene object of the IoC context; injected before PostConstruct.
    engine::Ref<engine::SceneObject> contextView;

    // Adds the behaviour to the context's object and keeps it.
    void PostConstruct();
    // Both fail the assert until PostConstruct has run (or once the behaviour is gone).
    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void StopRoutine(const engine::RoutineHandle& handle) override;

private:
    RoutineRunnerBehaviour& Behaviour() const;
    engine::Ref<RoutineRunnerBehaviour> _behaviour;
};

}  // namespace Zintar
