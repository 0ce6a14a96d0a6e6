#pragma once
// The framework's assert: internal invariants log their message as an error
// and then fail the caller's step with an error that carries the message.
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zintar {

// The failure raised by a failed Debugger::Assert; what() is the message.
class AssertionFailedException : public std::logic_error {
public:
    explicit AssertionFailedException(const std::string& message) : std::logic_error(message) {}
};

class Debugger {
public:
    // Returns at once when the condition holds; otherwise logs the message as an
    // error on the Default logger module and throws AssertionFailedException.
    static void Assert(bool condition, std::string_view message);
};

}  // namespace Zintar
