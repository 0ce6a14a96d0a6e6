/*
 * Looks up registered types by simple name and creates objects from them. Both FindTypes overloads
 * run FirstPerModule with a different filter, and Create walks the unfiltered result until it
 * meets a type it can construct without arguments.
 */
#include "foundation/util/ReflectionUtils.h"

#include <functional>
#include <optional>

namespace Zintar {

namespace {

// Per module, the first type of that name which `accept`s.
std::vector<const engine::TypeInfo*> FirstPerModule(std::string_view name,
                                                    const std::function<bool(const engine::TypeInfo&)>& accept) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    std::vector<const engine::TypeInfo*> found;
    for (const std::string& module : registry.Modules()) {
        for (const engine::TypeInfo* type : registry.TypesOfModule(module)) {
            // The filter is tested together with the name, so a namesake that fails it does not
            // end the search; a later one in the same module can still be taken.
            if (type->Name() == name && accept(*type)) {
                found.push_back(type);
                break;
            }
        }
    }
    return found;
}

}  // namespace

engine::ReflectedObject ReflectionUtils::Create(std::string_view typeName) {
    for (const engine::TypeInfo* type : FindTypes(typeName)) {
        // A type without such a constructor is skipped, which lets a namesake from a later module
        // be used.
        if (type->HasConstructor({})) return type->Construct({});
    }
    return {};
}

std::vector<const engine::TypeInfo*> ReflectionUtils::FindTypes(std::string_view name) {
    return FirstPerModule(name, [](const engine::TypeInfo&) { return true; });
}

std::vector<const engine::TypeInfo*> ReflectionUtils::FindTypes(std::string_view name, std::type_index baseType) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    return FirstPerModule(name, [&registry, baseType](const engine::TypeInfo& type) {
        return registry.DerivesFrom(type, baseType);
    });
}

}  // namespace Zintar
