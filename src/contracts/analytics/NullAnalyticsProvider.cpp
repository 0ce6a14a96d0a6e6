#include "contracts/analytics/NullAnalyticsProvider.h"

#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

void Line(const char* operation, const std::string& what) {
    engine::Debug::Log([&] { return std::string("NullAnalyticsProvider - ") + operation + " : " + what; });
}

}  // namespace

void NullAnalyticsProvider::LogEvent(const std::string& eventName, const AnalyticsParameters&, bool) {
    Line("LogEvent", eventName);
}

void NullAnalyticsProvider::LogEvent(std::int64_t, const std::string& eventName, const AnalyticsParameters&, bool) {
    Line("LogEvent", eventName);
}

void NullAnalyticsProvider::EndLogEvent(const std::string& eventName, const AnalyticsParameters&) {
    Line("EndLogEvent", eventName);
}

void NullAnalyticsProvider::ReportPurchase(const std::string&, const std::string&, const std::string& productId) {
    Line("ReportPurchase", productId);
}

void NullAnalyticsProvider::ReviveReport(const std::string& levelConfigId, bool, bool, bool, bool, bool, std::int32_t,
                                         std::int32_t) {
    Line("ReviveReport", levelConfigId);
}

void NullAnalyticsProvider::LevelReport(const std::string& levelConfigId, bool, bool, bool, std::int32_t) {
    Line("LevelReport", levelConfigId);
}

void NullAnalyticsProvider::CinemaReport(const std::string& seriesId, const std::string& episodeId,
                                         const std::string&, std::int32_t, const std::string&) {
    Line("CinemaReport", seriesId + "," + episodeId);
}

void NullAnalyticsProvider::CustomReport(const std::string& endPoint, const std::string& data) {
    Line("CustomReport", endPoint + "," + data);
}

}  // namespace Zintar
