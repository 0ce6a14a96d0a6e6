#pragma once
// The engine's logger interface: lines with a tag, written to the engine log
// as "<tag>: <message>". Views and commands hold it injected and log under
// their Tag; Logger::Default() is the engine's own instance. A message that
// costs to build is given as a callable (the lazy forms), built only for a
// line the logger keeps (Logs).
#include <concepts>
#include <memory>
#include <string_view>

#include "platform/engine/Debug.h"

namespace engine {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view tag, std::string_view message) = 0;
    virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
    virtual void LogError(std::string_view tag, std::string_view message) = 0;
    // Whether lines of the channel are kept; a logger that keeps them all need not say.
    virtual bool Logs(LogChannel) const { return true; }

    template <std::invocable F>
    void Log(std::string_view tag, F&& message) {
        if (Logs(LogChannel::Message)) Log(tag, std::string_view(message()));
    }
    template <std::invocable F>
    void LogWarning(std::string_view tag, F&& message) {
        if (Logs(LogChannel::Warning)) LogWarning(tag, std::string_view(message()));
    }
    template <std::invocable F>
    void LogError(std::string_view tag, F&& message) {
        if (Logs(LogChannel::Error)) LogError(tag, std::string_view(message()));
    }
};

class Logger final : public ILogger {
public:
    // The engine's default logger (stateless, shared for the process).
    static std::shared_ptr<ILogger> Default();

    void Log(std::string_view tag, std::string_view message) override;
    void LogWarning(std::string_view tag, std::string_view message) override;
    void LogError(std::string_view tag, std::string_view message) override;
    bool Logs(LogChannel channel) const override;
    using ILogger::Log;
    using ILogger::LogError;
    using ILogger::LogWarning;
};

}  // namespace engine
