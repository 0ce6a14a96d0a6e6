#pragma once
// Finds framework services by interface: each service interface is bound,
// once, to the first of its candidate providers that initialises.
#include <functional>
#include <memory>
#include <vector>

#include "core/services/IService.h"
#include "core/services/ServiceType.h"
#include "core/tasks/ITaskFactory.h"
#include "core/tasks/TaskEnding.h"

namespace Zintar {

// (Done, the provider) or (Cancelled, none).
using ServiceHandler = std::function<void(TaskEnding, std::shared_ptr<IService>)>;

class IServiceResolver {
public:
    virtual ~IServiceResolver() = default;

    // The provider bound to the interface, initialising one within the call if
    // none is bound yet; none when no provider initialises.
    virtual std::shared_ptr<IService> Get(const ServiceType& type) = 0;
    // The same over frames; the handler may run inside this call.
    virtual void Get(const ServiceType& type, ServiceHandler handler) = 0;
    // Providers that initialised, in the order they did.
    virtual std::vector<std::shared_ptr<IService>> ActiveProviders() const = 0;
    // The dormant providers in the order added, then the active ones.
    virtual std::vector<std::shared_ptr<IService>> Providers() const = 0;
    // The factory on which provider initializers run.
    virtual ITaskFactory& TaskFactory() const = 0;

    // Typed forms: the provider seen as T (none stays none).
    template <class T>
    std::shared_ptr<T> Get() {
        return std::dynamic_pointer_cast<T>(Get(ServiceType::Of<T>()));
    }
    template <class T>
    void Get(std::function<void(TaskEnding, std::shared_ptr<T>)> handler) {
        Get(ServiceType::Of<T>(), [handler = std::move(handler)](TaskEnding ending, std::shared_ptr<IService> provider) {
            if (handler) handler(ending, std::dynamic_pointer_cast<T>(provider));
        });
    }
};

}  // namespace Zintar
