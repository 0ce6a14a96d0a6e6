#pragma once
// Analytics where no sink is configured: every event is only named in the
// engine log and sent nowhere.
#include "contracts/analytics/IAnalyticsService.h"

namespace Zintar {

class NullAnalyticsProvider final : public IAnalyticsService {
public:
    std::int64_t Targets() const override { return targets_; }
    void Targets(std::int64_t targets) override { targets_ = targets; }
    // "NullAnalyticsProvider - LogEvent : <name>"
    void LogEvent(std::int64_t targets, const std::string& eventName, const AnalyticsParameters& parameters,
                  bool timed) override;
    // "NullAnalyticsProvider - LevelReport : <level id>"
    void LevelReport(const std::string& levelConfigId, bool won, bool firstTime, bool firstWin,
                     std::int32_t score) override;

private:
    std::int64_t targets_ = 0;
};

}  // namespace Zintar
