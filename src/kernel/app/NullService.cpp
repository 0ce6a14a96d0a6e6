/*
 * Supplies an initializer that has no work to do: a task from the resolver's factory wrapped
 * around the null action.
 */
#include "kernel/app/NullService.h"

#include "kernel/app/IServiceResolver.h"
#include "kernel/tasks/EnumerableAction.h"

namespace Zintar {

std::shared_ptr<ITask> NullService::GetInitializer(IServiceResolver& resolver) {
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory([] { return EnumerableAction::NullAction(); }));
}

}  // namespace Zintar
