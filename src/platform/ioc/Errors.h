#pragma once
// The two ways the injection framework refuses a request.
#include <stdexcept>
#include <string>
#include <typeindex>

namespace ioc {

// A request the bindings cannot serve: no binding for a required key, a
// binding with nothing to hand out, a creation that needs itself, a
// destroyed context.
class InjectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A misuse of a binder: a key bound twice in one binder, an option given to
// a binding that has already handed out objects, a value that is null.
class BindingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The readable C++ name of a key ("Zintar::IStoreManager"), for messages.
std::string KeyName(std::type_index key);

}  // namespace ioc
