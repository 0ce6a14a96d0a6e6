#pragma once
// The analytics sink: events with parameters, sent to the outside services
// named by target flags.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Zintar {

// A parameter value of an analytics event.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class IAnalyticsService {
public:
    // Target flags: which outside services receive an event.
    static constexpr std::int64_t ANALYTICS_TARGET_DELTA_DNA = 4;

    virtual ~IAnalyticsService() = default;
    virtual std::int64_t Targets() const = 0;
    virtual void Targets(std::int64_t targets) = 0;
    virtual void LogEvent(std::int64_t targets, const std::string& eventName, const AnalyticsParameters& parameters,
                          bool timed) = 0;
    // The server's level report at the end of a match: whether it was won,
    // whether the level had no stored score yet, whether it was the first win
    // beyond the highest level won, and the match score. A sink that sends no
    // server reports ignores it.
    virtual void LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                             std::int32_t score) {
        (void)levelConfigId, (void)won, (void)firstTime, (void)firstWin, (void)score;
    }
};

}  // namespace Zintar
