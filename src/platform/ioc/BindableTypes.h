#pragma once
// The closed table of what bindings read from configuration may name. A type
// is bindable by name only when it has been registered here, which also
// registers it in the engine's type registry:
//
//     void RegisterPublishingTypes(engine::TypeModule& module) {
//         REGISTER_INTERFACE(module, IBillingService);
//         REGISTER_BINDABLE(module, VexaBillingService, IBillingService);
//     }
//
// The type registry answers names and interfaces; this table adds, per
// (implementation, interface), a typed function (a plain function pointer)
// binding the interface to the implementation, so objects made from configuration are created, injected
// and post-constructed exactly like those of a binding written in code.
//
// Process-wide: one table behind Instance(); ResetForTests() empties it
// (reset the type registry with it, since a module is filled only once).
#include <map>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/Binding.h"
#include "platform/ioc/InjectionBinder.h"

namespace ioc {

class BindableTypes {
public:
    // Makes `binding` (whose one key is the interface) hand out the implementation.
    using BindTo = void (*)(Binding& binding);

    static BindableTypes& Instance();
    static void ResetForTests();

    template <class Impl, class... Interfaces>
        requires Creatable<Impl> && (sizeof...(Interfaces) > 0) && (std::derived_from<Impl, Interfaces> && ...)
    engine::TypeEntry<Impl> Register(engine::TypeModule& module) {
        auto entry = module.template Type<Impl>().template Implements<Interfaces...>();
        (Add(typeid(Impl), typeid(Interfaces), &BindAs<Impl, Interfaces>), ...);
        return entry;
    }

    // How to bind `interface` to `impl`; nullptr when that pair was not registered.
    const BindTo* Find(std::type_index impl, std::type_index interface) const;

private:
    template <class Impl, class Interface>
    static void BindAs(Binding& binding) {
        binding.SetImplementation<Impl, Interface>(RecipeFor<Impl>());
    }
    void Add(std::type_index impl, std::type_index interface, BindTo bindTo);

    std::map<std::pair<std::type_index, std::type_index>, BindTo> table_;
};

}  // namespace ioc

#define REGISTER_BINDABLE(module, Impl, ...) ::ioc::BindableTypes::Instance().Register<Impl, __VA_ARGS__>(module)
