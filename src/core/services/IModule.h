#pragma once
// A kernel module: a component on the kernel's object that belongs to a stage
// of the kernel's start-up, gives an initialisation task and is started once
// every stage is done.
#include <memory>

#include "core/tasks/ITask.h"

namespace Zintar {

class IModuleContainer;

class IModule {
public:
    virtual ~IModule() = default;

    // A new task, not started: Done means the module is initialised, any other
    // ending that it failed.
    virtual std::shared_ptr<ITask> GetInitializer(IModuleContainer& container) = 0;
    // Called once: when the container starts or, for a module that a lookup
    // initialises after that, right after its initialisation.
    virtual void StartModule() = 0;
    virtual void StopModule() = 0;
    virtual void Terminate() = 0;
    virtual void UpdateModule(float timeDelta) = 0;
    // Lower stages are initialised first.
    virtual int Stage() const = 0;
};

}  // namespace Zintar
