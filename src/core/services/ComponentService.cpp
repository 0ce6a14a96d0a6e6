#include "core/services/ComponentService.h"

#include "core/services/IServiceResolver.h"
#include "core/tasks/EnumerableAction.h"

namespace Zintar {

std::shared_ptr<ITask> ComponentService::GetInitializer(IServiceResolver& resolver) {
    taskFactory_ = engine::Ref<ITaskFactory>(&resolver.TaskFactory());
    // Held weakly: a service destroyed before its task starts fails that task
    // (MissingReferenceError) instead of running on freed memory.
    engine::Ref<ComponentService> self(this);
    IServiceResolver* resolverOfTask = &resolver;
    return taskFactory_->FromEnumerableAction(
        EnumeratorFactory([self, resolverOfTask] { return self->InitService(*resolverOfTask); }));
}

engine::Routine ComponentService::InitService(IServiceResolver& resolver) {
    (void)resolver;
    return EnumerableAction::NullAction();
}

}  // namespace Zintar
