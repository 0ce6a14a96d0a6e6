/*
 * Logs the message of a failed condition before throwing, since the throw leaves the function.
 */
#include "foundation/debug/Debugger.h"

#include "foundation/logging/CoreLogger.h"

namespace Zintar {

void Debugger::Assert(bool condition, std::string_view message) {
    if (condition) return;
    CoreLogger::LogError(message);
    throw AssertionFailedException(std::string(message));
}

}  // namespace Zintar
