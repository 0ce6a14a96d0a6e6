#pragma once
// Analytics where no sink is configured: every call is only named in one
// engine log line and sent nowhere; the targets are kept and answered.
// Not final: tests record what reaches it by overriding the calls they watch.
#include "contracts/analytics/IAnalyticsService.h"

namespace Zintar {

class NullAnalyticsProvider : public IAnalyticsService {
public:
    std::int64_t Targets() const override { return targets_; }
    void Targets(std::int64_t targets) override { targets_ = targets; }
    // "NullAnalyticsProvider - LogEvent : <name>"
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters, bool timed = false) override;
    void LogEvent(std::int64_t targets, const std::string& eventName, const AnalyticsParameters& parameters,
                  bool timed) override;
    void EndLogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override;
    void ReviveReport(const std::string& levelConfigId, bool rvAvailable, bool lifeAvailable, bool videoUsed,
                      bool lifeUsed, bool iapBuy, std::int32_t reviveCounter, std::int32_t popupType) override;
    void LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                     std::int32_t score) override;
    void CinemaReport(const std::string& seriesId, const std::string& episodeId, const std::string& actionType,
                      std::int32_t duration, const std::string& completedStatus) override;
    void CustomReport(const std::string& endPoint, const std::string& data) override;

private:
    std::int64_t targets_ = 0;
};

}  // namespace Zintar
