#pragma once
// The analytics sink: events with parameters, sent to the outside services
// named by target flags, plus the game server's reports.
//
// The parameter dictionary is the caller's and is only read during the call.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/analytics/IWelkAnalyticsProvider.h"

namespace Zintar {

class AnalyticsValue;
// An event's parameters: key to value. Values may nest: a dictionary of the
// same kind, or a list of such dictionaries (the SDK writes them as JSON
// objects and arrays).
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;
using AnalyticsList = std::vector<AnalyticsParameters>;

// A parameter value of an analytics event: text, integer, number, boolean,
// nested dictionary or list of dictionaries.
class AnalyticsValue : public std::variant<std::string, std::int64_t, double, bool, AnalyticsParameters, AnalyticsList> {
public:
    using variant::variant;
    using variant::operator=;
    // A C string is text, never a boolean.
    AnalyticsValue(const char* text) : variant(std::string(text)) {}
    AnalyticsValue(std::int32_t value) : variant(std::int64_t{value}) {}
    AnalyticsValue() : variant(std::string()) {}
};

// The dictionary as the JSON object the SDK sends: texts as strings, numbers,
// booleans as true/false, nested dictionaries as objects, lists as arrays.
nlohmann::json ToJson(const AnalyticsParameters& parameters);
// A value as a log line shows it: texts as they are, booleans "True"/"False",
// numbers in their default form, dictionaries and lists as JSON text.
std::string ToText(const AnalyticsValue& value);

// Target flags, combined with OR: which outside services receive an event.
struct AnalyticsTargets {
    static constexpr std::int64_t ANALYTICS_TARGET_FLURRY = 1;
    static constexpr std::int64_t ANALYTICS_TARGET_ZR_ANALYTICS = 2;
    static constexpr std::int64_t ANALYTICS_TARGET_DELTA_DNA = 4;
    static constexpr std::int64_t ANALYTICS_VEXA_INTERNAL_TARGETS = ANALYTICS_TARGET_FLURRY | ANALYTICS_TARGET_ZR_ANALYTICS;
};

class IAnalyticsService : public IWelkAnalyticsProvider {
public:
    static constexpr std::int64_t ANALYTICS_TARGET_DELTA_DNA = AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA;

    virtual std::int64_t Targets() const = 0;
    virtual void Targets(std::int64_t targets) = 0;
    // Sends to the current targets.
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters, bool timed = false) = 0;
    // Sends to the given targets; the stored targets stay as they are.
    virtual void LogEvent(std::int64_t targets, const std::string& eventName, const AnalyticsParameters& parameters,
                          bool timed) = 0;
    // Ends a timed event.
    virtual void EndLogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    // A real-money purchase: price as decimal text, ISO 4217 currency code, store product id.
    virtual void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) = 0;
};

// The SDK's analytics service, to which the game's analytics service forwards events.
class IVexaAnalytics {
public:
    virtual ~IVexaAnalytics() = default;
    virtual void LogEvent(std::int64_t targets, const std::string& eventName, const AnalyticsParameters& parameters,
                          bool timed) = 0;
    virtual void EndLogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) = 0;
};

}  // namespace Zintar
