#pragma once
// A provider that records every line it receives, by severity slot, and counts
// how often the logger asked it for its outputs.
#include <memory>
#include <string>
#include <vector>

#include "foundation/logging/CoreLogger.h"

namespace zintar::testing {

struct RecordedLine {
    std::string severity;  // "Trace" .. "Critical": the output that received the line
    std::string module;
    std::string message;
    bool operator==(const RecordedLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RecordedLine& line) {
    return os << line.severity << "|" << line.module << "|" << line.message;
}

class RecordingProvider final : public Zintar::CoreLogger::ILoggerProvider {
public:
    Zintar::LogAction LogTrace() override { return Output("Trace"); }
    Zintar::LogAction LogInfo() override { return Output("Info"); }
    Zintar::LogAction LogDebug() override { return Output("Debug"); }
    Zintar::LogAction LogNotice() override { return Output("Notice"); }
    Zintar::LogAction LogWarning() override { return Output("Warning"); }
    Zintar::LogAction LogError() override { return Output("Error"); }
    Zintar::LogAction LogCritical() override { return Output("Critical"); }

    const std::vector<RecordedLine>& Lines() const { return *lines_; }
    void Clear() { lines_->clear(); }
    int OutputRequests() const { return requests_; }

private:
    Zintar::LogAction Output(const char* severity) {
        ++requests_;
        return [lines = lines_, severity](std::string_view module, std::string_view message) {
            lines->push_back({severity, std::string(module), std::string(message)});
        };
    }

    std::shared_ptr<std::vector<RecordedLine>> lines_ = std::make_shared<std::vector<RecordedLine>>();
    int requests_ = 0;
};

// Resets the logger and installs a fresh recording provider.
inline std::shared_ptr<RecordingProvider> InstallRecorder() {
    auto recorder = std::make_shared<RecordingProvider>();
    Zintar::CoreLogger::SetProvider(recorder);
    return recorder;
}

}  // namespace zintar::testing
