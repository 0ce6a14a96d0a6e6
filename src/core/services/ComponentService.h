#pragma once
// Base of the providers that are scene components (on the kernel's object).
// The initializer runs InitService on the resolver's task factory; the base
// InitService ends at its first step, so a component service without its own
// initialisation is ready at once.
#include "core/services/IService.h"
#include "core/tasks/ITaskFactory.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class ComponentService : public engine::Component, public virtual IService {
public:
    // Stores the resolver's task factory in taskFactory_ and returns a task
    // (not started) that runs InitService when it starts.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;

protected:
    // The resolver must outlive the routine; the kernel's lives for the process.
    virtual engine::Routine InitService(IServiceResolver& resolver);

    // The resolver's task factory, set by GetInitializer.
    engine::Ref<ITaskFactory> taskFactory_;
};

}  // namespace Zintar
