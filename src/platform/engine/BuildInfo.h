#pragma once
// Facts about how the program was built, and the console filter of builds
// that are not development builds.
#include <memory>
#include <optional>

#include "platform/engine/Debug.h"

namespace engine {

class BuildInfo {
public:
    // True for development builds: always in the desktop editor variant,
    // otherwise when the program was built with assertions (no NDEBUG).
    static bool isDebugBuild();
    // Pins the answer (tests); nullopt goes back to the rule above.
    static void SetDebugBuild(std::optional<bool> debugBuild);
    static void ResetForTests();
};

// Passes warnings and errors to the sink it wraps and drops plain messages:
// the console of a release build.
class ReleaseConsoleFilter final : public ILogSink {
public:
    // Throws std::invalid_argument without a sink to pass to.
    explicit ReleaseConsoleFilter(std::shared_ptr<ILogSink> inner);
    void Write(LogChannel channel, std::string_view text) override;
    bool Accepts(LogChannel channel) const override;
    void Flush() override;
    const std::shared_ptr<ILogSink>& inner() const { return inner_; }

private:
    std::shared_ptr<ILogSink> inner_;
};

}  // namespace engine
