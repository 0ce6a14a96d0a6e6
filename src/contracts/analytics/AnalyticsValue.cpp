// The analytics values' JSON and log forms.
#include "contracts/analytics/IAnalyticsService.h"

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

// Calls ToJson() for dictionaries, which calls back here for each value, so the recursion follows
// the nesting to its full depth. The cast to the base hands std::visit the plain variant.
nlohmann::json ValueJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, AnalyticsParameters>) {
                return ToJson(v);
            } else if constexpr (std::is_same_v<V, AnalyticsList>) {
                // Created as an array up front, so an empty list becomes [] and not null.
                nlohmann::json list = nlohmann::json::array();
                for (const AnalyticsParameters& entry : v) list.push_back(ToJson(entry));
                return list;
            } else {
                return nlohmann::json(v);
            }
        },
        static_cast<const AnalyticsValue::variant&>(value));
}

}  // namespace

nlohmann::json ToJson(const AnalyticsParameters& parameters) {
    // Created as an object for the same reason: no parameters give {}.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : parameters) object[key] = ValueJson(value);
    return object;
}

std::string ToText(const AnalyticsValue& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Only nested values go through JSON, so a text is quoted inside a dictionary but bare
            // on its own: abc logs as abc, while a dictionary holding it under k logs as
            // {"k":"abc"}.
            if constexpr (std::is_same_v<V, AnalyticsParameters> || std::is_same_v<V, AnalyticsList>) {
                // Texts from outside may hold anything: invalid UTF-8 is replaced, never thrown.
                return ValueJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            } else {
                return engine::FormatArg(v).ToText();
            }
        },
        static_cast<const AnalyticsValue::variant&>(value));
}

}  // namespace Zintar
