#pragma once
// Base of the game's own kernel modules. Its initializer is a task of the
// module itself (stepped on the module's scene object) over the module's
// ModuleInitializer routine.
#include "core/services/IModule.h"
#include "core/tasks/TaskFactory.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class IModuleContainer;
class IServiceResolver;

class Module : public Zintar::TaskFactory, public IModule {
public:
    // The module's stage, a setting of the kernel's template.
    int loadingStage = 0;

    // Remembers the container and its resolver, then returns a task (not
    // started) that runs ModuleInitializer when it starts.
    std::shared_ptr<ITask> GetInitializer(IModuleContainer& container) override;
    void StartModule() override {}
    void StopModule() override {}
    void Terminate() override {}
    void UpdateModule(float timeDelta) override { (void)timeDelta; }
    int Stage() const override { return loadingStage; }

protected:
    Module() = default;

    // The module's own initialisation.
    virtual engine::Routine ModuleInitializer() = 0;

    // The container that asked for the initializer and its resolver (the
    // kernel's, which live for the process); null until then.
    IModuleContainer* moduleContainer_ = nullptr;
    IServiceResolver* serviceResolver_ = nullptr;
};

}  // namespace Zintar
