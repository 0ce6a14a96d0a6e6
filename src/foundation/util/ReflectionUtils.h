#pragma once
// Finding and creating the program's types by simple name, over the type
// registry (engine::TypeRegistry): modules in registration order, and in each
// module only its first type of the wanted name is considered.
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace Zintar {

class ReflectionUtils {
public:
    // A new object of the first such type that has a public parameterless
    // constructor; empty when there is none.
    static engine::ReflectedObject Create(std::string_view typeName);
    // The types of that simple name, at most one from each module.
    static std::vector<const engine::TypeInfo*> FindTypes(std::string_view name);
    // The same, counting only strict subclasses of baseType (through declared
    // base classes; implementing it as an interface does not count).
    static std::vector<const engine::TypeInfo*> FindTypes(std::string_view name, std::type_index baseType);
};

}  // namespace Zintar
