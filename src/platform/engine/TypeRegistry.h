#pragma once
// The program's table of its own types, standing in for run-time reflection:
// a closed table of named types, each with the base classes and interfaces it
// declares and the constructors it offers. Only registered types can be found
// or created by name, and only with a registered constructor.
//
// Types are registered in modules (the counterpart of code modules); lookups
// visit the modules in the order they were registered and, within a module,
// the types in their registration order.
//
// Registration is explicit, never by static initialisers: a static library's
// unreferenced object files are dropped by the linker, and their registrars
// with them. Each library that offers types to reflection has a registration
// function, and whoever composes the program calls it:
//
//     void RegisterLoggingTypes(engine::TypeModule& module) {
//         REGISTER_INTERFACE(module, ILoggerProvider);
//         REGISTER_TYPE(module, ConsoleLoggerProvider, ILoggerProvider);
//         REGISTER_TYPE(module, RemoteLoggerProvider, ILoggerProvider)
//             .Constructor<std::string, int>();
//     }
//     engine::TypeRegistry::Instance().RegisterModule("Logging", RegisterLoggingTypes);
//
// RegisterModule fills a module once; calling it again with the same name is
// a no-op, so every user may call it before relying on the types. A type gets
// its parameterless constructor by itself when it has a public one and is not
// abstract; `.Constructor<Args...>()` adds others, `.Base<B>()` names a base
// class (not an interface), `.Implements<I...>()` more interfaces.
//
// Names: the full name is the C++ name ("Zintar::ConsoleLoggerProvider"), the
// simple name the last component ("ConsoleLoggerProvider").
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The readable C++ name of a type ("Zintar::Range", "std::function<void ()>").
std::string DemangledName(const std::type_info& type);
std::string DemangledName(const char* mangledName);
template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}
// The last component of a full name, outside template arguments.
std::string SimpleTypeName(std::string_view fullName);

enum class TypeKind { Class, AbstractClass, Interface };

class TypeInfo;
class TypeRegistry;

// An object made or found through the registry, with its registered type; it
// can be viewed as any base or interface its type declares.
class ReflectedObject {
public:
    ReflectedObject() = default;
    ReflectedObject(std::shared_ptr<void> object, const TypeInfo* type) : object_(std::move(object)), type_(type) {}

    explicit operator bool() const { return object_ != nullptr && type_ != nullptr; }
    const TypeInfo* type() const { return type_; }

    // The object as T when its type is T or declares T (directly or through
    // registered bases and interfaces); nullptr otherwise.
    template <typename T>
    std::shared_ptr<T> As() const;

private:
    std::shared_ptr<void> object_;  // points at an object of exactly type_'s C++ type
    const TypeInfo* type_ = nullptr;
};

class TypeInfo {
public:
    using Caster = std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>;
    using Factory = std::function<std::shared_ptr<void>(const std::vector<std::any>&)>;

    struct Constructor {
        std::vector<std::type_index> parameters;
        Factory make;
    };
    struct Relation {
        std::type_index target;
        bool isInterface;
        Caster cast;  // from this type's pointer to the target's
    };

    TypeInfo(std::type_index type, std::string fullName, std::string module, TypeKind kind);

    std::type_index type() const { return type_; }
    const std::string& FullName() const { return fullName_; }
    const std::string& Name() const { return name_; }
    const std::string& Module() const { return module_; }
    TypeKind Kind() const { return kind_; }
    bool IsInterface() const { return kind_ == TypeKind::Interface; }
    const std::vector<Relation>& Relations() const { return relations_; }
    const std::vector<Constructor>& Constructors() const { return constructors_; }

    // True when a constructor takes exactly these parameter types, in order.
    bool HasConstructor(const std::vector<std::type_index>& parameters) const;
    // A new object made with the constructor whose parameter types are the
    // run-time types of `arguments`; empty when there is none. An empty
    // argument throws std::invalid_argument (its type cannot choose).
    ReflectedObject Construct(const std::vector<std::any>& arguments) const;

private:
    friend class TypeModule;
    template <typename Impl>
    friend class TypeEntry;

    std::type_index type_;
    std::string fullName_;
    std::string name_;
    std::string module_;
    TypeKind kind_;
    std::vector<Relation> relations_;
    std::vector<Constructor> constructors_;
};

template <typename Impl>
class TypeEntry {
public:
    explicit TypeEntry(TypeInfo& info) : info_(&info) {}

    template <typename... Bases>
    TypeEntry& Base() {
        (AddRelation<Bases>(false), ...);
        return *this;
    }
    template <typename... Interfaces>
    TypeEntry& Implements() {
        (AddRelation<Interfaces>(true), ...);
        return *this;
    }
    template <typename... Args>
    TypeEntry& Constructor() {
        static_assert(!std::is_abstract_v<Impl>, "an abstract type has no constructor to register");
        static_assert(std::is_constructible_v<Impl, Args...>, "no such constructor");
        std::vector<std::type_index> parameters{std::type_index(typeid(std::decay_t<Args>))...};
        for (const auto& existing : info_->constructors_) {
            if (existing.parameters == parameters) return *this;
        }
        info_->constructors_.push_back({std::move(parameters), [](const std::vector<std::any>& arguments) {
                                            return Make<Args...>(arguments, std::index_sequence_for<Args...>{});
                                        }});
        return *this;
    }

private:
    template <typename Target>
    void AddRelation(bool isInterface) {
        static_assert(std::is_base_of_v<Target, Impl> && !std::is_same_v<Target, Impl>,
                      "a registered base or interface must be a base class of the type");
        info_->relations_.push_back({std::type_index(typeid(Target)), isInterface,
                                     [](const std::shared_ptr<void>& from) -> std::shared_ptr<void> {
                                         std::shared_ptr<Target> target = std::static_pointer_cast<Impl>(from);
                                         return target;
                                     }});
    }
    template <typename... Args, std::size_t... I>
    static std::shared_ptr<void> Make(const std::vector<std::any>& arguments, std::index_sequence<I...>) {
        return std::make_shared<Impl>(std::any_cast<const std::decay_t<Args>&>(arguments[I])...);
    }

    TypeInfo* info_;
};

// The types of one module, filled by its registration function.
class TypeModule {
public:
    TypeModule(TypeRegistry& registry, std::string name) : registry_(&registry), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Registers a class under its C++ name (or the given one).
    template <typename Impl>
    TypeEntry<Impl> Type(std::string fullName = TypeName<Impl>()) {
        static_assert(std::is_class_v<Impl>, "only classes can be registered");
        TypeInfo& info =
            Add(std::type_index(typeid(Impl)), std::move(fullName),
                std::is_abstract_v<Impl> ? TypeKind::AbstractClass : TypeKind::Class);
        TypeEntry<Impl> entry(info);
        if constexpr (!std::is_abstract_v<Impl> && std::is_default_constructible_v<Impl>) entry.template Constructor<>();
        return entry;
    }

    // Registers an interface and the interfaces it extends.
    template <typename I, typename... Extends>
    TypeEntry<I> Interface(std::string fullName = TypeName<I>()) {
        static_assert(std::is_polymorphic_v<I>, "an interface is a class with virtual functions");
        TypeEntry<I> entry(Add(std::type_index(typeid(I)), std::move(fullName), TypeKind::Interface));
        entry.template Implements<Extends...>();
        return entry;
    }

private:
    TypeInfo& Add(std::type_index type, std::string fullName, TypeKind kind);

    TypeRegistry* registry_;
    std::string name_;
};

class TypeRegistry {
public:
    using Registration = std::function<void(TypeModule&)>;

    static TypeRegistry& Instance();
    // Forgets every module.
    static void ResetForTests();
    // Changes with every ResetForTests, so caches of lookups know when they are stale.
    int Generation() const { return generation_; }

    // Fills the named module with `fill` unless a module of that name exists;
    // true when it was filled now. Registering a C++ type a second time, in
    // any module, throws std::logic_error.
    bool RegisterModule(std::string_view name, const Registration& fill);
    bool HasModule(std::string_view name) const;
    std::vector<std::string> Modules() const;

    // Every type, modules in order, types in order within a module.
    std::vector<const TypeInfo*> Types() const;
    std::vector<const TypeInfo*> TypesOfModule(std::string_view module) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The first type of that full name, in registry order.
    const TypeInfo* FindByFullName(std::string_view fullName) const;

    // True for a type registered as an interface or declared as one by a
    // registered type.
    bool IsInterface(std::type_index type) const;
    // Strict subclass through the declared base classes (interfaces do not count).
    bool DerivesFrom(const TypeInfo& type, std::type_index base) const;
    // Every interface the type declares, directly or through registered bases
    // and interfaces, without repetition.
    std::vector<std::type_index> InterfacesOf(const TypeInfo& type) const;
    // The registered simple name of a type, or its C++ simple name when it is
    // not registered.
    std::string SimpleNameOf(std::type_index type) const;

    // The object viewed as `target`: a pointer of that type, or nullptr when
    // the object's type neither is nor declares it.
    std::shared_ptr<void> Cast(const std::shared_ptr<void>& object, const TypeInfo& type,
                               std::type_index target) const;

private:
    friend class TypeModule;
    struct ModuleData {
        std::string name;
        std::vector<std::unique_ptr<TypeInfo>> types;
    };

    TypeInfo& AddType(const std::string& module, std::type_index type, std::string fullName, TypeKind kind);

    std::vector<ModuleData> modules_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_set<std::type_index> declaredInterfaces_;
    int generation_ = 0;
};

template <typename T>
std::shared_ptr<T> ReflectedObject::As() const {
    if (!*this) return nullptr;
    return std::static_pointer_cast<T>(TypeRegistry::Instance().Cast(object_, *type_, std::type_index(typeid(T))));
}

}  // namespace engine

// Registration shorthands, used inside a module's registration function.
#define REGISTER_TYPE(module, Impl, ...) (module).template Type<Impl>().template Implements<__VA_ARGS__>()
#define REGISTER_INTERFACE(module, I, ...) (module).template Interface<I __VA_OPT__(, ) __VA_ARGS__>()
