/*
 * Forwards tagged lines to Debug, one method per channel. Each method asks Debug whether its
 * channel is logged before joining tag and message, so a dropped line costs no string building.
 */
#include "platform/engine/Logger.h"

#include <string>

#include "platform/engine/Debug.h"

namespace engine {

namespace {

std::string Line(std::string_view tag, std::string_view message) {
    std::string line(tag);
    line += ": ";
    line += message;
    return line;
}

}  // namespace

std::shared_ptr<ILogger> Logger::Default() {
    // Created on the first call and kept for the process; every caller shares this instance.
    static const std::shared_ptr<ILogger> logger = std::make_shared<Logger>();
    return logger;
}

void Logger::Log(std::string_view tag, std::string_view message) {
    if (Debug::IsLogged(LogChannel::Message)) Debug::Log(Line(tag, message));
}

void Logger::LogWarning(std::string_view tag, std::string_view message) {
    if (Debug::IsLogged(LogChannel::Warning)) Debug::LogWarning(Line(tag, message));
}

void Logger::LogError(std::string_view tag, std::string_view message) {
    if (Debug::IsLogged(LogChannel::Error)) Debug::LogError(Line(tag, message));
}

bool Logger::Logs(LogChannel channel) const {
    return Debug::IsLogged(channel);
}

}  // namespace engine
