#pragma once
// The engine's logger interface: lines with a tag, written to the engine log
// as "<tag>: <message>". Views and commands hold it injected and log under
// their Tag; Logger::Default() is the engine's own instance.
#include <memory>
#include <string_view>

namespace engine {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view tag, std::string_view message) = 0;
    virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
    virtual void LogError(std::string_view tag, std::string_view message) = 0;
};

class Logger final : public ILogger {
public:
    // The engine's default logger (stateless, shared for the process).
    static std::shared_ptr<ILogger> Default();

    void Log(std::string_view tag, std::string_view message) override;
    void LogWarning(std::string_view tag, std::string_view message) override;
    void LogError(std::string_view tag, std::string_view message) override;
};

}  // namespace engine
