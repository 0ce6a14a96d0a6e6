/*
 * Turns a type's runtime name into a short readable one by demangling it and cutting off the
 * qualifiers in front.
 */
#include "foundation/scene/ComponentUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zintar {

std::string ComponentUtils::ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // The depth test skips a "::" inside template arguments: "A::B<C::D>" gives "B<C::D>".
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace Zintar
