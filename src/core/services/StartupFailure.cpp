/*
 * Logs each reported cause but stores just the first, in a function-local static that exists from
 * its first use.
 */
#include "core/services/StartupFailure.h"

#include "platform/engine/Debug.h"

namespace Zintar::StartupFailure {

namespace {
std::optional<std::string>& First() {
    static std::optional<std::string> cause;
    return cause;
}
}  // namespace

void Report(const std::string& cause) {
    engine::Debug::LogError("Start-up failed: " + cause);
    if (!First()) First() = cause;
}

std::optional<std::string> Cause() { return First(); }

void ResetForTests() { First().reset(); }

}  // namespace Zintar::StartupFailure
