#pragma once
// A provider of one or more framework services. A service is named by an
// interface that extends IService; a provider implements it and becomes ready
// by running its initializer task.
//
// Service interfaces extend IService virtually (`class IModalityManager :
// public virtual IService`), so one provider can implement several of them
// and still be one IService.
#include <memory>

#include "core/tasks/ITask.h"

namespace Zintar {

class IServiceResolver;

class IService {
public:
    virtual ~IService() = default;
    // A new task, not started: ending Done means the provider is ready, any
    // other ending that it failed.
    virtual std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) = 0;
};

}  // namespace Zintar
