/*
 * Remembers the container and its service resolver, then wraps the module's own initializer in a
 * task.
 */
#include "kernel/app/Module.h"

#include "kernel/app/IModuleContainer.h"

namespace Zintar {

std::shared_ptr<ITask> Module::GetInitializer(IModuleContainer& container) {
    // Both pointers are set before the task is made, so ModuleInitializer can rely on them.
    _moduleContainer = &container;
    _serviceResolver = &container.ServiceResolver();
    engine::Ref<Module> self(this);
    return FromEnumerableAction(EnumeratorFactory([self] { return self->ModuleInitializer(); }));
}

}  // namespace Zintar
