#pragma once
// The plain class name of a type ("ItemConfigModel", without namespaces), for
// log lines that name a record or model class.
#include <string>
#include <typeinfo>

namespace Zintar {

std::string PlainTypeName(const std::type_info& type);

template <class T>
std::string PlainTypeName() {
    return PlainTypeName(typeid(T));
}

}  // namespace Zintar
