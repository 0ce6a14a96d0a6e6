/*
 * Turns a held exception into text by rethrowing it inside the call, since an exception_ptr gives
 * access to its exception only through a catch; a null pointer gives an empty text.
 */
#include "core/tasks/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Zintar {

std::string ExceptionText::Message(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string ExceptionText::StackTrace(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on a reference to a polymorphic class gives the thrown type, not std::exception.
        return TypeName(typeid(e));
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? TypeName(*type) : "unknown exception";
    }
}

std::string ExceptionText::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter; if it fails, the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Zintar
