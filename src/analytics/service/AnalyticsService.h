#pragma once
// The game's one analytics sink. Events go to the SDK's analytics service
// with target flags (the stored ones, or those of the call); the server
// reports go to the injected report provider.
//
// Rules:
// - `targets` starts at ANALYTICS_TARGET_FLURRY (1); each instance keeps its own.
// - The SDK service is asked for at each call until it answers one, which is
//   kept for the life of this object. While there is none, an event cannot be
//   forwarded: it is dropped with one log line, the caller is not disturbed.
// - The SDK service comes from a process-wide source (the SDK manager sets
//   it); ResetForTests() clears the source.
#include <functional>
#include <memory>

#include "contracts/analytics/IAnalyticsService.h"

#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class AnalyticsService : public IAnalyticsService {
public:
    using VexaAnalyticsSource = std::function<std::shared_ptr<IVexaAnalytics>()>;

    // Injected: the report provider; none drops reports with a log line.
    std::shared_ptr<IWelkAnalyticsProvider> welkAnalytics;

    void Inject(ioc::Injector& in);

    static void SetVexaAnalyticsSource(VexaAnalyticsSource source);
    static void ResetForTests();

    std::int64_t Targets() const override { return targets_; }
    void Targets(std::int64_t targets) override { targets_ = targets; }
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
    // The SDK service, fetched now when not kept yet; null when there is none.
    IVexaAnalytics* Vexa(const std::string& what);
    IWelkAnalyticsProvider* Reports(const std::string& what);

    std::shared_ptr<IVexaAnalytics> vexa_;
    std::int64_t targets_ = AnalyticsTargets::ANALYTICS_TARGET_FLURRY;
};

}  // namespace Zintar
