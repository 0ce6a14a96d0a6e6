/*
 * Keeps a table of types, grouped by module, and answers questions about their names, ancestry and
 * constructors. RegisterModule opens a module and runs its registration function, whose calls come
 * back through TypeModule::Add to AddType; the relations and constructors are attached to the new
 * entry afterwards. The modules own the entries, while byType_ indexes them by plain pointer, so
 * both must change together. Ancestry queries and Cast walk the declared relations breadth first,
 * and can go on past a type only if it is registered itself.
 */
#include "platform/engine/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>

namespace engine {

std::string DemangledName(const std::type_info& type) { return DemangledName(type.name()); }

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A name that cannot be demangled is returned as it came, so callers get some text either way.
    if (status != 0 || demangled == nullptr) return mangled;
    std::string name(demangled);
    std::free(demangled);  // NOLINT: allocated by the C++ runtime with malloc
    return name;
}

// Tracks bracket depth so that a "::" inside template arguments or parentheses does not count.
// "a::Box<b::Item>" gives "Box": start moves to 3 and the "<" sets end to 6. In "Box<int>::Node"
// the later "::" resets both, giving "Node".
std::string SimpleTypeName(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    std::size_t end = fullName.size();
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(') {
            if (depth == 0) end = i;
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            end = fullName.size();
            ++i;
        }
    }
    if (end < start) end = fullName.size();
    return std::string(fullName.substr(start, end - start));
}

// ------------------------------------------------------------------ TypeInfo

TypeInfo::TypeInfo(std::type_index type, std::string fullName, std::string module, TypeKind kind)
    : type_(type),
      fullName_(std::move(fullName)),
      name_(SimpleTypeName(fullName_)),
      module_(std::move(module)),
      kind_(kind) {}

// Types must match exactly, with no conversions: a constructor registered for std::string is not
// found by asking for const char*.
bool TypeInfo::HasConstructor(const std::vector<std::type_index>& parameters) const {
    for (const auto& constructor : constructors_) {
        if (constructor.parameters == parameters) return true;
    }
    return false;
}

// Chooses by the exact type held in each std::any, so an int does not fit a long parameter, and a
// string literal, held as const char*, does not fit std::string.
ReflectedObject TypeInfo::Construct(const std::vector<std::any>& arguments) const {
    std::vector<std::type_index> types;
    types.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i].has_value()) {
            throw std::invalid_argument("constructor argument " + std::to_string(i) + " for " + fullName_ +
                                        " is empty: its type cannot choose a constructor");
        }
        types.emplace_back(arguments[i].type());
    }
    for (const auto& constructor : constructors_) {
        // The result keeps a plain pointer to this entry, so its type information is valid only as
        // long as the registry holds the entry.
        if (constructor.parameters == types) return ReflectedObject(constructor.make(arguments), this);
    }
    return {};
}

// ---------------------------------------------------------------- TypeModule

TypeInfo& TypeModule::Add(std::type_index type, std::string fullName, TypeKind kind) {
    return registry_->AddType(name_, type, std::move(fullName), kind);
}

// -------------------------------------------------------------- TypeRegistry

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry instance;
    return instance;
}

void TypeRegistry::ResetForTests() {
    TypeRegistry& registry = Instance();
    registry.modules_.clear();
    registry.byType_.clear();
    registry.declaredInterfaces_.clear();
    // Clearing the modules destroyed every TypeInfo, so pointers obtained earlier are now
    // dangling; the new number tells caches to drop them.
    ++registry.generation_;
}

bool TypeRegistry::RegisterModule(std::string_view name, const Registration& fill) {
    // Checked before the function itself, so repeating a known name returns false even with an
    // empty `fill`.
    if (HasModule(name)) return false;
    if (!fill) throw std::invalid_argument("type module \"" + std::string(name) + "\" has no registration function");
    // The module has to be in the list before `fill` runs, because AddType looks it up by name.
    modules_.push_back(ModuleData{std::string(name), {}});
    TypeModule module(*this, std::string(name));
    try {
        fill(module);
    } catch (...) {
        // A module is all or nothing: drop what it had added.
        for (const auto& info : modules_.back().types) byType_.erase(info->type());
        // Popping frees the module's entries, which is why byType_ gives up its pointers to them
        // first.
        modules_.pop_back();
        // The set does not record which module declared an interface, so it is rebuilt from the
        // modules that remain.
        declaredInterfaces_.clear();
        for (const auto& m : modules_) {
            for (const auto& info : m.types) {
                for (const auto& relation : info->Relations()) {
                    if (relation.isInterface) declaredInterfaces_.insert(relation.target);
                }
            }
        }
        throw;
    }
    // Relations are added to an entry after AddType has returned it, so the declared interfaces
    // can be gathered only once `fill` is done.
    for (const auto& info : modules_.back().types) {
        for (const auto& relation : info->Relations()) {
            if (relation.isInterface) declaredInterfaces_.insert(relation.target);
        }
    }
    return true;
}

bool TypeRegistry::HasModule(std::string_view name) const {
    for (const auto& module : modules_) {
        if (module.name == name) return true;
    }
    return false;
}

std::vector<std::string> TypeRegistry::Modules() const {
    std::vector<std::string> names;
    for (const auto& module : modules_) names.push_back(module.name);
    return names;
}

TypeInfo& TypeRegistry::AddType(const std::string& module, std::type_index type, std::string fullName, TypeKind kind) {
    if (const auto found = byType_.find(type); found != byType_.end()) {
        throw std::logic_error("type " + found->second->FullName() + " is registered twice (modules \"" +
                               found->second->Module() + "\" and \"" + module + "\")");
    }
    ModuleData* data = nullptr;
    for (auto& m : modules_) {
        if (m.name == module) data = &m;
    }
    if (data == nullptr) throw std::logic_error("type module \"" + module + "\" is not being registered");
    // Each entry is allocated on its own, so its address holds when the vectors grow; byType_ and
    // the references given to callers rely on that.
    data->types.push_back(std::make_unique<TypeInfo>(type, std::move(fullName), module, kind));
    TypeInfo& info = *data->types.back();
    byType_.emplace(type, &info);
    return info;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> all;
    for (const auto& module : modules_) {
        for (const auto& info : module.types) all.push_back(info.get());
    }
    return all;
}

std::vector<const TypeInfo*> TypeRegistry::TypesOfModule(std::string_view module) const {
    std::vector<const TypeInfo*> types;
    for (const auto& m : modules_) {
        if (m.name != module) continue;
        for (const auto& info : m.types) types.push_back(info.get());
    }
    return types;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

// Scans the modules in turn, as only the C++ type is indexed. Full names can be chosen by the
// caller and need not be unique.
const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) const {
    for (const auto& module : modules_) {
        for (const auto& info : module.types) {
            if (info->FullName() == fullName) return info.get();
        }
    }
    return nullptr;
}

bool TypeRegistry::IsInterface(std::type_index type) const {
    // A type's own registration decides first: one registered as a class is not an interface, even
    // if another type declares it as one.
    if (const TypeInfo* info = Find(type)) return info->IsInterface();
    return declaredInterfaces_.count(type) != 0;
}

bool TypeRegistry::DerivesFrom(const TypeInfo& type, std::type_index base) const {
    std::deque<const TypeInfo*> pending{&type};
    // Starting with the type itself in the set means it does not count as its own base, and a base
    // reached by two paths is visited once.
    std::unordered_set<std::type_index> seen{type.type()};
    while (!pending.empty()) {
        const TypeInfo* current = pending.front();
        pending.pop_front();
        for (const auto& relation : current->Relations()) {
            // The interface test comes first, so a type skipped as an interface is not marked as
            // seen and can still be reached through a base class link.
            if (relation.isInterface || !seen.insert(relation.target).second) continue;
            if (relation.target == base) return true;
            if (const TypeInfo* next = Find(relation.target)) pending.push_back(next);
        }
    }
    return false;
}

std::vector<std::type_index> TypeRegistry::InterfacesOf(const TypeInfo& type) const {
    std::vector<std::type_index> interfaces;
    std::deque<const TypeInfo*> pending{&type};
    std::unordered_set<std::type_index> seen{type.type()};
    while (!pending.empty()) {
        const TypeInfo* current = pending.front();
        pending.pop_front();
        for (const auto& relation : current->Relations()) {
            if (!seen.insert(relation.target).second) continue;
            // Asks about the target, not how the link was declared, so a registered interface
            // named through Base is listed too. Other bases are not listed but are still followed
            // for the interfaces they declare.
            if (IsInterface(relation.target)) interfaces.push_back(relation.target);
            if (const TypeInfo* next = Find(relation.target)) pending.push_back(next);
        }
    }
    return interfaces;
}

std::string TypeRegistry::SimpleNameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) return info->Name();
    return SimpleTypeName(DemangledName(type.name()));
}

// Follows the relations from the object's type towards the target, converting the pointer at each
// link. `object` must point at exactly the C++ type that `type` describes, since the casters trust
// it without a check. The result shares ownership with `object`.
std::shared_ptr<void> TypeRegistry::Cast(const std::shared_ptr<void>& object, const TypeInfo& type,
                                         std::type_index target) const {
    if (!object) return nullptr;
    if (type.type() == target) return object;
    struct Step {
        const TypeInfo* info;
        // The object as seen by `info`'s type. With several bases its address can differ from the
        // original, so each pointer has to travel with its type.
        std::shared_ptr<void> pointer;
    };
    std::deque<Step> pending{{&type, object}};
    std::unordered_set<std::type_index> seen{type.type()};
    while (!pending.empty()) {
        Step step = pending.front();
        pending.pop_front();
        for (const auto& relation : step.info->Relations()) {
            if (!seen.insert(relation.target).second) continue;
            // Each caster accepts only its own type's pointer: if C declares B and B declares A,
            // reaching A runs C to B, then B to A.
            std::shared_ptr<void> converted = relation.cast(step.pointer);
            if (relation.target == target) return converted;
            // An unregistered target can be returned above, but the walk cannot go beyond it.
            if (const TypeInfo* next = Find(relation.target)) pending.push_back({next, std::move(converted)});
        }
    }
    return nullptr;
}

}  // namespace engine
