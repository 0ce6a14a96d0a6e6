/*
 * Writes one log line for an event or a level report, using only the event name or level id; the
 * remaining arguments, target flags included, are ignored.
 */
#include "contracts/analytics/NullAnalyticsProvider.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void NullAnalyticsProvider::LogEvent(std::int64_t, const std::string& eventName, const AnalyticsParameters&, bool) {
    engine::Debug::Log([&] { return "NullAnalyticsProvider - LogEvent : " + eventName; });
}

void NullAnalyticsProvider::LevelReport(const std::string& levelConfigId, bool, bool, bool, std::int32_t) {
    engine::Debug::Log([&] { return "NullAnalyticsProvider - LevelReport : " + levelConfigId; });
}

}  // namespace Zintar
