/*
 * Tells whether a std::any holds a built-in number by comparing its run-time type with a fixed
 * list; the stored value itself is not read.
 */
#include "foundation/util/ObjectExtensions.h"

#include <typeindex>

namespace Zintar {

bool ObjectExtensions::IsNumberAny(const std::any& value) {
    if (!value.has_value()) return false;
    const std::type_index type(value.type());
    // The match is exact. Plain char is a type distinct from signed char and unsigned char, so it
    // is not matched, and neither is bool.
    static const std::type_index numbers[] = {
        typeid(signed char), typeid(unsigned char), typeid(short),     typeid(unsigned short),
        typeid(int),         typeid(unsigned int),  typeid(long),      typeid(unsigned long),
        typeid(long long),   typeid(unsigned long long), typeid(float), typeid(double),
        typeid(long double),
    };
    for (const auto& number : numbers) {
        if (type == number) return true;
    }
    return false;
}

}  // namespace Zintar
