/*
 * Defers ModuleInitializer until the task runs, by when both stored pointers are set.
 */
#include "core/services/Module.h"

#include "core/services/IModuleContainer.h"

namespace Zintar {

std::shared_ptr<ITask> Module::GetInitializer(IModuleContainer& container) {
    moduleContainer_ = &container;
    serviceResolver_ = &container.ServiceResolver();
    // The task may outlive the module, hence a Ref.
    engine::Ref<Module> self(this);
    return FromEnumerableAction(EnumeratorFactory([self] { return self->ModuleInitializer(); }));
}

}  // namespace Zintar
