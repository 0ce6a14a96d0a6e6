#pragma once
// Run-time knowledge of service interfaces and provider classes.
//
// `ServiceType::Of<IModalityManager>()` names a service interface: its type,
// whether it extends IService, and two tests of whether something implements
// it, both captured when the descriptor is made:
//   - of a provider object, by dynamic_cast;
//   - of a provider class known only by its `ProviderType` (a factory's
//     class, before the factory is called). C++ has one standard run-time test
//     of derivation between two types that are both erased: matching a thrown
//     pointer of the class against a handler of the interface, which is what
//     this test does (with a null pointer; no object is made).
// Names are the simple names of the type registry (the C++ simple name of an
// unregistered type): "IModalityManager".
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/services/IService.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar {

// A provider class, known by its type.
class ProviderType {
public:
    template <class P>
    static ProviderType Of() {
        static_assert(std::is_class_v<P>, "a provider type is a class");
        return ProviderType(typeid(P), [] { throw static_cast<P*>(nullptr); });
    }

    std::type_index type() const { return type_; }
    std::string Name() const { return engine::TypeRegistry::Instance().SimpleNameOf(type_); }
    bool operator==(const ProviderType& other) const { return type_ == other.type_; }

private:
    friend class ServiceType;
    using Thrower = void (*)();
    ProviderType(const std::type_info& type, Thrower thrower) : type_(type), throwNull_(thrower) {}

    std::type_index type_;
    Thrower throwNull_;
};

class ServiceType {
public:
    template <class S>
    static ServiceType Of() {
        static_assert(std::is_class_v<S> && std::is_polymorphic_v<S>, "a service interface is a polymorphic class");
        return ServiceType(
            typeid(S), std::is_base_of_v<IService, S>,
            [](const IService& provider) { return dynamic_cast<const S*>(&provider) != nullptr; },
            [](ProviderType::Thrower throwNull) {
                try {
                    throwNull();
                } catch (const S*) {
                    return true;
                } catch (...) {
                }
                return false;
            });
    }

    std::type_index type() const { return type_; }
    std::string Name() const { return engine::TypeRegistry::Instance().SimpleNameOf(type_); }
    // True for IService and the interfaces that extend it.
    bool ExtendsIService() const { return extendsIService_; }
    // The provider's concrete type (through any of its bases) implements the interface.
    bool IsImplementedBy(const IService& provider) const { return objectTest_(provider); }
    // Objects of the class would implement the interface.
    bool IsImplementedBy(const ProviderType& providerType) const { return classTest_(providerType.throwNull_); }

    bool operator==(const ServiceType& other) const { return type_ == other.type_; }

private:
    using ObjectTest = bool (*)(const IService&);
    using ClassTest = bool (*)(ProviderType::Thrower);
    ServiceType(const std::type_info& type, bool extendsIService, ObjectTest objectTest, ClassTest classTest)
        : type_(type), extendsIService_(extendsIService), objectTest_(objectTest), classTest_(classTest) {}

    std::type_index type_;
    bool extendsIService_;
    ObjectTest objectTest_;
    ClassTest classTest_;
};

}  // namespace Zintar
