/*
 * Demangles a type's runtime name, or takes the raw name if that fails, and cuts it to the last
 * class name.
 */
#include "data/db/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zintar {

std::string PlainTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then the namespaces.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Must follow the cut at '<', or a "::" inside the arguments would match: A::B<C::D> gives
    // A::B, then B.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Zintar
