#include "kernel/app/ComponentService.h"

#include "kernel/app/IServiceResolver.h"
#include "kernel/tasks/EnumerableAction.h"

namespace Zintar {

std::shared_ptr<ITask> ComponentService::GetInitializer(IServiceResolver& resolver) {
    _taskFactory = engine::Ref<ITaskFactory>(&resolver.TaskFactory());
    // Held weakly: a service destroyed before its task starts fails that task
    // (MissingReferenceError) instead of running on freed memory.
    engine::Ref<ComponentService> self(this);
    IServiceResolver* resolverOfTask = &resolver;
    return _taskFactory->FromEnumerableAction(
        EnumeratorFactory([self, resolverOfTask] { return self->InitService(*resolverOfTask); }));
}

engine::Routine ComponentService::InitService(IServiceResolver& resolver) {
    (void)resolver;
    return EnumerableAction::NullAction();
}

}  // namespace Zintar
