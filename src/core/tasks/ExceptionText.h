#pragma once
// Texts of a caught exception for log lines. C++ exceptions carry no stack
// trace, so the "stack" part names the exception's dynamic type instead,
// which is what a reader of the log can act on.
#include <exception>
#include <string>

namespace Zintar {

struct ExceptionText {
    // what() of a std::exception; "unknown exception" for anything else.
    static std::string Message(const std::exception_ptr& error);
    // The exception's type, such as "std::runtime_error".
    static std::string StackTrace(const std::exception_ptr& error);
    // A readable name of a type_info (demangled).
    static std::string TypeName(const std::type_info& type);
};

}  // namespace Zintar
