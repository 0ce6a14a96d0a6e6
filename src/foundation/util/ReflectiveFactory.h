#pragma once
// Providers of an interface found through the type registry: every
// registered type that implements an interface of T's simple name, and
// creation of one of them by constructor arguments.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar {

// The implementors found per interface, kept for the process (one list per
// interface, built at its first use).
class ReflectiveFactoryCache {
public:
    // The cached list for the interface, built with `build` at first use.
    // Builds again after the type registry was reset for tests.
    static const std::vector<const engine::TypeInfo*>& Get(std::type_index interfaceType,
                                                           std::vector<const engine::TypeInfo*> (*build)(std::type_index));
    static void ResetForTests();
    // Every registered type implementing an interface named like `interfaceType`.
    static std::vector<const engine::TypeInfo*> FindImplementors(std::type_index interfaceType);
};

template <typename T>
class ReflectiveFactory {
public:
    using Parameters = std::vector<std::any>;

    // Every registered type (interfaces that extend T, abstract and concrete
    // classes) that implements an interface with T's simple name, in module
    // order and, within a module, in registration order; T itself is not
    // among them. Built at first use and kept. A T that is not a registered
    // interface throws std::invalid_argument on every use.
    static const std::vector<const engine::TypeInfo*>& Implementors() {
        return ReflectiveFactoryCache::Get(std::type_index(typeid(T)), &ReflectiveFactoryCache::FindImplementors);
    }

    // An object of `implementor` made with the constructor whose parameter
    // types are the parameters' types, in order; null when there is no such
    // constructor or the object is not a T. An empty parameter throws
    // std::invalid_argument; a throwing constructor's error propagates.
    static std::shared_ptr<T> CreateProvider(const engine::TypeInfo& implementor, const Parameters& parameters) {
        return implementor.Construct(parameters).template As<T>();
    }

    // The first implementor of that simple name, made as above (later ones of
    // the same name are not tried); null when no implementor has the name.
    static std::shared_ptr<T> CreateProvider(std::string_view className, const Parameters& parameters) {
        for (const engine::TypeInfo* implementor : Implementors()) {
            if (implementor->Name() == className) return CreateProvider(*implementor, parameters);
        }
        return nullptr;
    }

    // The implementors in order, each made as above, until one gives an object.
    static std::shared_ptr<T> CreateProvider(const Parameters& parameters) {
        for (const engine::TypeInfo* implementor : Implementors()) {
            if (auto provider = CreateProvider(*implementor, parameters)) return provider;
        }
        return nullptr;
    }

    // A live, active scene component of type T when there is one; otherwise
    // CreateProvider without parameters.
    static std::shared_ptr<T> FindProvider() {
        if constexpr (std::is_polymorphic_v<T>) {
            if (T* live = engine::FindObjectOfType<T>()) {
                if (auto shared = engine::Ref<T>(live).Lock()) return shared;
            }
        }
        return CreateProvider(Parameters{});
    }
};

}  // namespace Zintar
