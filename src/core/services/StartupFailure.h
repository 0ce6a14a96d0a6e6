#pragma once
// The one record of why the start-up cannot go on. Whatever part of the
// start-up fails for good (a module's initialiser, a start-up command, the SDK
// set-up) reports here; the first cause is kept and logged as
// "Start-up failed: <cause>", and whoever runs the frame loop ends the run with
// that line and a failure exit code instead of waiting for a scene that will
// never be asked for.
#include <optional>
#include <string>

namespace Zintar::StartupFailure {

// Logs the cause; the first one reported is kept.
void Report(const std::string& cause);
// The first cause reported, or none.
std::optional<std::string> Cause();
void ResetForTests();

}  // namespace Zintar::StartupFailure
