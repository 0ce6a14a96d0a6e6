/*
 * Supplies the initializer of the null providers: a task, made by the resolver's task factory,
 * that runs EnumerableAction::NullAction.
 */
#include "core/services/NullService.h"

#include "core/services/IServiceResolver.h"
#include "core/tasks/EnumerableAction.h"

namespace Zintar {

std::shared_ptr<ITask> NullService::GetInitializer(IServiceResolver& resolver) {
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory([] { return EnumerableAction::NullAction(); }));
}

}  // namespace Zintar
