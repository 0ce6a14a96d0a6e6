#pragma once
// The kernel's modules, fetched by their concrete class: Get<T> finds a
// module only when T is exactly its class (not a base or an interface).
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/services/IModule.h"
#include "core/services/IServiceResolver.h"
#include "core/tasks/ITaskFactory.h"
#include "core/tasks/TaskEnding.h"

namespace Zintar {

// (Done, the module) or another ending with none.
using ModuleHandler = std::function<void(TaskEnding, std::shared_ptr<IModule>)>;

class IModuleContainer {
public:
    virtual ~IModuleContainer() = default;

    // The module of exactly that class, initialising it within the call if it
    // is still available; none otherwise.
    virtual std::shared_ptr<IModule> Get(std::type_index moduleClass) = 0;
    // The same over frames; the handler may run inside this call.
    virtual void Get(std::type_index moduleClass, ModuleHandler handler) = 0;
    virtual IServiceResolver& ServiceResolver() const = 0;
    virtual ITaskFactory& TaskFactory() const = 0;

    template <class T>
        requires std::is_base_of_v<IModule, T>
    std::shared_ptr<T> Get() {
        return std::dynamic_pointer_cast<T>(Get(std::type_index(typeid(T))));
    }
    template <class T>
        requires std::is_base_of_v<IModule, T>
    void Get(std::function<void(TaskEnding, std::shared_ptr<T>)> handler) {
        Get(std::type_index(typeid(T)), [handler = std::move(handler)](TaskEnding ending, std::shared_ptr<IModule> module) {
            if (handler) handler(ending, std::dynamic_pointer_cast<T>(module));
        });
    }
};

}  // namespace Zintar
